/*
 * Draws section windows and signal symbols from the station's tables, and updates those tables on
 * the way. DrawTrainNumber settles which number or name a window holds, then draws the track
 * stubs, the frame and the signs. DrawSignal paints foot, front marker and head. When it meets a
 * route in state 2 it first runs DescriberStep, which moves the train's number to the far section,
 * redraws both windows and clears the signal's route. A redraw can therefore change numbers, locks
 * and notices as well as pixels.
 */
#include "display/describer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "display/glyphs.h"
#include "display/palette.h"
#include "model/event_log.h"
#include "model/reporting.h"
#include "model/shared_numbers.h"
#include "model/sim_events.h"

namespace zolmer {
namespace {

// With the counter at 7 the star number is 900007.
constexpr int kStarNumberBase = 900000;
constexpr int kStarTrainSpeed = 100;
constexpr int kStarTrainLength = 2;
constexpr int kShownDigits = 1000000;  // a window shows the last six digits
constexpr int kConnectedSection = 27;  // box "10" with its track round the upper platform
constexpr int kNameIndent = 8;
constexpr std::string_view kEmptyNumber = "000000";

constexpr std::string_view kStarNoticeStart = "Er is een sternummer ";
constexpr std::string_view kStarNoticeMiddle = " gegenereerd op spoor ";
constexpr std::string_view kStepStart = "nummer ";
constexpr std::string_view kStepFrom = " ging van spoor ";
constexpr std::string_view kStepTo = " naar ";

struct TrackPoint {
  int x;
  int y;
};

constexpr std::array<TrackPoint, 6> kConnectingTrack{
    {{403, 18}, {344, 18}, {340, 22}, {340, 42}, {336, 46}, {293, 46}}};

void Select(Sim& sim, int colour) {
  sim.io.screen.SetColour(colour, sim.io.screen.BackgroundColour());
}

// Guards table indexes. DescriberStep sets a signal's route ends to 0 when the route is done, and
// 0 counts as no section here.
bool ValidSection(int s) {
  return s >= 1 && s <= kSectionCount;
}

void GiveStarNumber(Sim& sim, int s) {
  Station& st = sim.st;
  const int number = kStarNumberBase + st.StarNumberCounter;
  st.SectionTrainNumber[s] = number;
  st.SectionTrainSpeed[s] = kStarTrainSpeed;
  st.SectionTrainLength[s] = kStarTrainLength;
  // This fills in the notice and its mode; ShowNotice is what draws and logs it.
  st.NoticeText =
      std::string(kStarNoticeStart) + std::to_string(number) + std::string(kStarNoticeMiddle) + st.SectionName[s];
  st.NoticeMode = kNoticePlanChange;
  ++st.StarNumberCounter;
}

// Hands the number announced to s on along the chain of cleared routes ahead
// of it, in both directions. A chain that came back to a section already
// visited would loop for ever, so it ends there.
void WalkAnnouncedNumber(Station& st, int s) {
  const int number = st.SectionAnnouncedNumber[s];
  for (const bool right : {true, false}) {
    std::array<bool, kSectionCount + 1> visited{};
    visited[static_cast<std::size_t>(s)] = true;
    int c = s;
    for (;;) {
      const int g = right ? st.SectionRightSignal[c] : st.SectionLeftSignal[c];
      // The range of g is tested before it is used as an index. A signal at stop ends the chain.
      if (g < 0 || g > kSignalCount || st.SignalAspect[g] <= 0) break;
      const int to = st.SignalRouteTo[g];
      if (!ValidSection(to)) break;
      // Written before the visited test, so in a ring the first section gets its own number once
      // more. From 3 to 5 and back to 3, section 5 gets the number, 3 gets it again, and the walk
      // ends.
      st.SectionAnnouncedNumber[to] = number;
      if (visited[static_cast<std::size_t>(to)]) break;
      visited[static_cast<std::size_t>(to)] = true;
      c = to;
    }
  }
}

// Occupation wins over a route lock. Choosing the colour also has effects: green passes the
// announced number on, and a section neither occupied nor locked loses its departure time. A
// section withheld in indication mode 1 turns grey before either happens.
int StateColour(Sim& sim, int s) {
  Station& st = sim.st;
  if (st.SectionOccupancy[s] != 0) return ColourYellow;
  if (st.SectionRouteLock[s] > 0) {
    if (st.RouteIndicationMode == 1 && st.SectionRouteLock[s] == kWithheldOnce) return ColourGrey;
    WalkAnnouncedNumber(st, s);
    return ColourGreen;
  }
  st.SectionDepartureTime[s] = 0;
  return ColourGrey;
}

void DescriberStep(Sim& sim, int g) {
  Station& st = sim.st;
  const int from = st.SignalRouteFrom[g];
  const int to = st.SignalRouteTo[g];
  if (ValidSection(from) && ValidSection(to)) {
    // The log line and the event read the number of the section left behind, so they must come
    // before it is cleared.
    LogEvent(sim, kLogTrain,
             std::string(kStepStart) + std::to_string(st.SectionTrainNumber[from]) + std::string(kStepFrom) +
                 st.SectionName[from] + std::string(kStepTo) + st.SectionName[to]);
    Tell(sim, {.kind = SimEventKind::TrainReached, .train = st.SectionTrainNumber[from], .from = from, .to = to});
    st.SectionTrainLength[to] = st.SectionTrainLength[from];
    st.SectionTrainSpeed[to] = st.SectionTrainSpeed[from];
    st.SectionTrainNumber[to] = st.SectionTrainNumber[from];
    st.SectionTrainLength[from] = 0;
    st.SectionTrainSpeed[from] = 0;
    st.SectionTrainNumber[from] = 0;
    // The emptied section now shows its name, unless its occupancy is still above 1; then
    // DrawTrainNumber gives it a star number at once.
    DrawTrainNumber(sim, from);
    DrawTrainNumber(sim, to);
  }
  // Cleared even when a route end was not valid. A state left at 2 would run this step again at
  // the next drawing of the signal.
  st.SignalApproachLocked[g] = 0;
  st.SignalRouteFrom[g] = 0;
  st.SignalRouteTo[g] = 0;
  st.SignalRouteState.Set(g, 0);
  st.SignalOccupiedEntry[g] = 0;
  // Tested before the aspect is cleared, so the event is sent only if the signal was not yet at
  // stop.
  if (st.SignalAspect[g] > 0) Tell(sim, {.kind = SimEventKind::SignalStop, .item = g});
  st.SignalAspect.Set(g, 0);
}

}  // namespace

void DrawTrainNumber(Sim& sim, int s) {
  if (!ValidSection(s)) return;
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  const int x = st.SectionLabelX[s];
  const int y = st.SectionLabelY[s];
  if (st.SectionRouteLock[s] < 0) st.SectionRouteLock[s] = 0;

  // Occupancy 1 without a number is not enough for a star number; the window then shows the
  // section's name.
  if (st.SectionTrainNumber[s] == 0 && st.SectionOccupancy[s] > 1) GiveStarNumber(sim, s);

  const bool isNumber = st.SectionTrainNumber[s] > 0;
  std::string text;
  if (isNumber) {
    char digits[16];
    // 42 becomes "000042", and 1234567 becomes "234567".
    std::snprintf(digits, sizeof digits, "%06d", st.SectionTrainNumber[s] % kShownDigits);
    text = digits;
  } else {
    text = st.SectionName[s];
  }
  const int signs = std::min(static_cast<int>(text.size()), kDigitScratchCount);
  for (int k = 1; k <= signs; ++k) st.DigitScratch[k] = GlyphCode(text[static_cast<std::size_t>(k - 1)]);

  Select(sim, ColourBlack);
  // Six signs, four pixels apart, cover x to x + 22. The box clears them with one pixel to spare
  // on every side.
  screen.FilledBox(x - 1, y - 1, x + 23, y + 5);

  Select(sim, StateColour(sim, s));
  if (st.SectionTrackX1[s] > 0) screen.Line(st.SectionTrackX1[s], y + 2, x - 2, y + 2);
  if (st.SectionTrackX2[s] > 0) screen.Line(x + 25, y + 2, st.SectionTrackX2[s], y + 2);
  if (s == kConnectedSection) {
    screen.Plot(kConnectingTrack[0].x, kConnectingTrack[0].y);
    for (std::size_t i = 1; i < kConnectingTrack.size(); ++i)
      screen.LineTo(kConnectingTrack[i].x, kConnectingTrack[i].y);
  }

  Select(sim, st.WindowFrameColour);
  screen.Box(x - 2, y - 2, x + 24, y + 6);
  Select(sim, ColourGrey);

  // Since number 0 shows the name, these zeros come from a multiple of a million, such as 2000000.
  // The window is then left black.
  if (text != kEmptyNumber) {
    int signX = isNumber ? x : x + kNameIndent;
    for (int k = 1; k <= signs; ++k) {
      screen.PutBlock(signX, y, isNumber ? st.GlyphsA[st.DigitScratch[k]] : st.GlyphsB[st.DigitScratch[k]]);
      signX += kGlyphAdvance;
    }
  } else {
    Select(sim, ColourBlack);
    screen.FilledBox(x - 1, y - 1, x + 23, y + 5);
  }

  if (st.SectionRouteLock[s] < 0) st.SectionRouteLock[s] = 0;
}

void DrawSignal(Sim& sim, int g) {
  if (g <= 0 || g > kSignalCount) return;
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  const int x = st.SignalX[g];
  const int y = st.SignalY[g];
  const int d = st.SignalDirection[g];
  // Each step of the flag moves the head two pixels away from the foot. With d = 1 and flag 1, the
  // tall box covers x + 5 to x + 7 instead of x + 3 to x + 5. A d of -1 mirrors the symbol.
  const int e = 2 * st.SignalFlag[g];
  Select(sim, ColourGrey);

  // Foot: movements to the signal.
  if (st.SignalBlockedTo[g] == 0) {
    Select(sim, st.SignalRouteEndCount[g] != 0 ? ColourGreen : ColourBlack);
  } else if (st.SignalBlockedTo[g] == 1) {
    Select(sim, ColourRed);
  }
  screen.Line(x - 2 * d, y + 2, x - 4 * d, y + 2);
  screen.Line(x - 4 * d, y, x - 4 * d, y + 4);
  screen.FilledBox(x - 3 * d, y + 1, x - 3 * d, y + 3);

  // Front marker: movements from the signal.
  if (st.SignalBlockedFrom[g] == 0) {
    const bool releasing = st.SignalReleaseTime[g] > 0 && st.SignalApproachLocked[g] > 0;
    Select(sim, releasing ? ColourGreenBlink : ColourBlack);
  } else if (st.SignalBlockedFrom[g] == 1) {
    Select(sim, ColourRed);
  }
  screen.Line(x + (e + 8) * d, y + 2, x + (e + 10) * d, y + 2);
  screen.Line(x + (e + 8) * d, y, x + (e + 8) * d, y + 4);
  screen.FilledBox(x + (e + 8) * d, y + 1, x + (e + 9) * d, y + 3);

  // Before the head is coloured, because the step sets state and aspect to 0. The head of a
  // finished route is thus grey in this same drawing.
  if (st.SignalRouteState[g] == 2) DescriberStep(sim, g);

  // Head: values outside the known states leave the colour as it is.
  if (st.SignalRouteState[g] == 0) {
    Select(sim, ColourGrey);
  } else if (st.SignalRouteState[g] == 1) {
    Select(sim, st.SignalOccupiedEntry[g] == 0 ? ColourRed : ColourRedBlink);
  }
  if (st.SignalAspect[g] == 0) {
    if (st.SignalRouteState[g] == 0) Select(sim, ColourGrey);
  } else if (st.SignalAspect[g] == 1) {
    // Yellow replaces the red chosen for route state 1. With aspect 0 that red stays.
    Select(sim, st.SignalOccupiedEntry[g] == 0 ? ColourYellow : ColourYellowBlink);
  }
  screen.Line(x, y, x, y + 4);
  screen.Line(x, y + 2, x + 3 * d, y + 2);
  screen.FilledBox(x + (3 + e) * d, y, x + (5 + e) * d, y + 4);
  screen.FilledBox(x + (2 + e) * d, y + 1, x + (6 + e) * d, y + 3);
}

void DrawFramed(Sim& sim, int s, int colour) {
  sim.st.WindowFrameColour = colour;
  DrawTrainNumber(sim, s);
  sim.st.WindowFrameColour = ColourGrey;
}

}  // namespace zolmer
