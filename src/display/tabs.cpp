/*
 * Draws the tab bar and the push buttons, and finds the tab under a click. LoadButtons must run
 * before a button is drawn or measured. The outlines are read from a built-in table on each draw,
 * while clicks are matched to a separate table of ranges here, so moving a tab means changing
 * both.
 */
#include "display/tabs.h"

#include <array>
#include <cstddef>
#include <string>

#include "display/palette.h"
#include "model/builtin_tables.h"
#include "model/shared_numbers.h"
#include "platform/font.h"

namespace zolmer {
namespace {

struct ClickRange {
  int left;
  int right;
};

// Inclusive; the "Lastgevingen" range reaches one pixel further left than its
// outline, into the gap after "Procesplan".
constexpr std::array<ClickRange, kTabCount> kTabClickRanges{{
    {2, 96},
    {97, 208},
    {210, 336},
    {338, 424},
    {426, 535},
    {537, 584},
    {586, 630},
}};

}  // namespace

void LoadButtons(Sim& sim) {
  Station& st = sim.st;
  // The values come in sequence, so the four reads per button must keep the table's order: x, y,
  // label, page.
  ResetReader(sim, Table::Buttons);
  for (int i = 1; i <= kButtonCount; ++i) {
    st.ButtonX[i] = ReadNumber(sim);
    st.ButtonY[i] = ReadNumber(sim);
    st.ButtonLabel[i] = ReadString(sim);
    st.ButtonPage[i] = ReadNumber(sim);
    st.ButtonPressed[i] = 0;
  }
}

void DrawTabBar(Sim& sim) {
  const Station& st = sim.st;
  Screen& screen = sim.io.screen;
  ResetReader(sim, Table::TabPositions);
  // Declared outside the loop because the base line continues from the last tab's right edge to
  // the screen edge.
  int right = 0;
  for (int k = 1; k <= kTabCount; ++k) {
    const int left = ReadNumber(sim);
    right = ReadNumber(sim);
    const bool active = k == st.ActiveTab;
    // Only the active tab shows its outline, and it stays open towards the panel.
    screen.SetColour(active ? ColourWhite : ColourGrey, ColourGrey);
    screen.Plot(left, 259);
    screen.LineTo(left + 5, 248);
    screen.LineTo(left + 6, 247);
    screen.LineTo(right - 6, 247);
    screen.LineTo(right - 5, 248);
    screen.LineTo(right, 259);
    screen.SetColour(active ? ColourGrey : ColourWhite, ColourGrey);
    screen.Plot(left, 260);
    screen.LineTo(right + 1, 260);
  }
  screen.SetColour(ColourWhite, ColourGrey);
  screen.Plot(right + 2, 260);
  screen.LineTo(639, 260);
}

// The two extra signs are the spaces DrawButton puts round the label; a label of 4 signs gives 8 x
// 6 + 10 = 58.
int ButtonWidth(const Station& st, int i) {
  return 8 * (SignCount(st.ButtonLabel[i]) + 2) + 10;
}

void DrawButton(Sim& sim, int i) {
  const Station& st = sim.st;
  Screen& screen = sim.io.screen;
  const int x = st.ButtonX[i];
  const int y = st.ButtonY[i];
  const int w = ButtonWidth(st, i);
  // The value also serves as a pixel offset: at 1 the light and dark edges swap and the text moves
  // one pixel right and down.
  const int p = st.ButtonPressed[i];
  const int light = p == 0 ? ColourLightGrey : ColourDark;
  const int dark = p == 0 ? ColourDark : ColourLightGrey;

  screen.SetColour(ColourGrey, ColourGrey);
  screen.FilledBox(x, y, x + w, y + 15);
  screen.SetColour(ColourBlack, ColourGrey);
  screen.Box(x - 1, y - 1, x + w + 1, y + 16);
  screen.SetColour(light, ColourGrey);
  screen.Line(x, y + 15, x, y);
  screen.Line(x, y, x + w, y);
  screen.SetColour(dark, ColourGrey);
  screen.Line(x + 1, y + 15, x + w, y + 15);
  screen.Line(x + w, y + 15, x + w, y + 1);

  const bool onShownPage = st.PlanPage > 0 && st.PlanPage == st.ButtonPage[i];
  screen.SetColour(onShownPage ? ColourYellow : ColourWhite, ColourGrey);
  screen.TextAt(x + 5 + p, y + 12 + p, " " + st.ButtonLabel[i] + " ");
}

int TabAt(int x) {
  for (int k = 1; k <= kTabCount; ++k) {
    const ClickRange& range = kTabClickRanges[static_cast<std::size_t>(k - 1)];
    // Both ends count: x 208 gives tab 2, while x 209 lies between two ranges and gives 0.
    if (x >= range.left && x <= range.right) return k;
  }
  return 0;
}

}  // namespace zolmer
