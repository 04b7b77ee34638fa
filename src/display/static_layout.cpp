/*
 * Paints the whole screen from fixed coordinates and the loaded station tables. The frame and grey
 * regions go down first, then the platforms, the labels, the notice and prompt lines, and last the
 * signals, train numbers and switches. Glyphs, signals and switches must be loaded before, because
 * digit shapes, numbers and positions are read from them. Drawing also sets state: the notice goes
 * to idle, the prompt is cleared and each switch is commanded to position 0.
 */
#include "display/static_layout.h"

#include <array>
#include <string>
#include <string_view>

#include "display/describer.h"
#include "display/glyphs.h"
#include "display/message_line.h"
#include "display/palette.h"
#include "display/prompt_line.h"
#include "display/switch_drawing.h"

namespace zolmer {
namespace {

constexpr std::string_view kRouteLabel = "Rijweg:";
constexpr std::string_view kStatusLabel = "Status:";
constexpr std::string_view kTabBarText = "Procesplan  Lastgevingen  Verhinderingen  Storingen  Communicatie  Help  Sim";

// Only the first count points are used. The upper platform has 13 of 19 and the rest of its array
// is zero, so walking the full array would draw a line to (0, 0). The last point used repeats the
// first and closes the outline.
struct PlatformOutline {
  int count;
  std::array<Point, 19> outline;
  Point fill;
};

constexpr std::array<PlatformOutline, 3> kPlatforms{{
    // lower
    {19,
     {{{362, 160},
       {402, 160},
       {402, 164},
       {432, 164},
       {432, 160},
       {459, 160},
       {459, 180},
       {432, 180},
       {432, 178},
       {427, 178},
       {427, 172},
       {414, 172},
       {414, 178},
       {411, 178},
       {411, 184},
       {390, 184},
       {390, 180},
       {362, 180},
       {362, 160}}},
     {363, 161}},
    // middle
    {19,
     {{{362, 76},
       {402, 76},
       {402, 80},
       {432, 80},
       {432, 76},
       {459, 76},
       {459, 124},
       {432, 124},
       {432, 122},
       {427, 122},
       {427, 116},
       {414, 116},
       {414, 122},
       {411, 122},
       {411, 128},
       {390, 128},
       {390, 124},
       {362, 124},
       {362, 76}}},
     {363, 77}},
    // upper
    {13,
     {{{379, 34},
       {402, 34},
       {402, 38},
       {432, 38},
       {432, 34},
       {459, 34},
       {459, 58},
       {432, 58},
       {432, 54},
       {402, 54},
       {402, 58},
       {379, 58},
       {379, 34}}},
     {380, 35}},
}};

// Signal numbers that would collide with the layout at their usual place.
struct NumberOffset {
  int signal;
  int dx;
  int dy;
};

constexpr std::array<NumberOffset, 10> kNumberOffsets{{
    {2, 0, -12},
    {5, 0, 2},
    {6, 0, -14},
    {7, -3, 0},
    {30, 0, -14},
    {33, 13, 6},
    {47, -5, 0},
    {48, -5, 0},
    {54, 0, -14},
    {64, 0, 12},
}};

void Select(Sim& sim, int colour, int background) {
  sim.io.screen.SetColour(colour, background);
}

void DrawFrameAndRegions(Sim& sim) {
  Screen& screen = sim.io.screen;
  Select(sim, ColourWhite, screen.BackgroundColour());
  screen.Box(0, 0, 639, 479);
  screen.Box(0, 215, 639, 230);
  screen.Box(0, 230, 639, 245);
  Select(sim, ColourGrey, screen.BackgroundColour());
  // The fills stay one pixel inside the boxes just drawn, so the white lines remain: x ends at 638
  // beside the box edge at 639.
  screen.FilledBox(1, 216, 638, 229);
  screen.FilledBox(1, 231, 61, 244);
  screen.FilledBox(1, 246, 638, 478);
}

void DrawPlatforms(Sim& sim) {
  Screen& screen = sim.io.screen;
  Select(sim, ColourGrey, screen.BackgroundColour());
  for (const PlatformOutline& platform : kPlatforms) {
    screen.Plot(platform.outline[0].x, platform.outline[0].y);
    for (std::size_t i = 1; i < static_cast<std::size_t>(platform.count); ++i) {
      screen.LineTo(platform.outline[i].x, platform.outline[i].y);
    }
    screen.FloodFill(platform.fill.x, platform.fill.y);
  }
}

// With direction -1 the number sits above the signal and moves left by 3 pixels per digit, so
// number 12 starts at x - 6 and y - 6. Direction 1 gives y + 6 and no shift.
void DrawSignalNumber(Sim& sim, int s) {
  const Station& st = sim.st;
  const std::string digits = std::to_string(st.SignalNumber[s]);
  int x = st.SignalX[s];
  if (st.SignalDirection[s] == -1) x -= 3 * static_cast<int>(digits.size());
  int y = st.SignalY[s] + 6 * st.SignalDirection[s];
  // The table is matched on the row s, not on the number shown.
  for (const NumberOffset& offset : kNumberOffsets) {
    if (offset.signal == s) {
      x += offset.dx;
      y += offset.dy;
    }
  }
  for (const char digit : digits) {
    sim.io.screen.PutBlock(x, y, st.GlyphsB[GlyphCode(digit)]);
    x += kGlyphAdvance;
  }
}

}  // namespace

void DrawStaticLayout(Sim& sim) {
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  DrawFrameAndRegions(sim);
  DrawPlatforms(sim);

  Select(sim, ColourWhite, ColourGrey);
  screen.TextAt(5, 226, kRouteLabel);
  screen.TextAt(5, 241, kStatusLabel);

  st.NoticeMode = kNoticeIdle;
  ShowNotice(sim);
  ClearPrompt(sim);

  Select(sim, ColourWhite, ColourGrey);
  screen.TextAt(10, 257, kTabBarText);

  for (int s = 1; s <= kSignalCount; ++s) {
    DrawSignalNumber(sim, s);
    DrawSignal(sim, s);
  }
  for (int s = 1; s <= kSectionCount; ++s) DrawTrainNumber(sim, s);
  for (int w = 1; w <= kSwitchCount; ++w) {
    // The position is set before the call because DrawSwitch chooses the legs from it.
    st.SwitchPosition[w] = 0;
    DrawSwitch(sim, w);
  }
}

}  // namespace zolmer
