/*
 * Draws a switch from its state and lets its timed changes run out. DrawSwitch picks three
 * colours, then draws the approach, the leg in use, the other leg in grey and any connecting line.
 * Drawing is not passive: when a free switch is commanded to a position it does not have, choosing
 * the colours also sets the time at which the movement ends. SweepSwitchTimers later makes the
 * actual position equal to the commanded one, or takes one off a time lock, and draws the switch
 * again.
 */
#include "display/switch_drawing.h"

#include <array>

#include "display/palette.h"
#include "model/shared_numbers.h"

namespace zolmer {
namespace {

constexpr Millis kMoveBase = 3000;
constexpr int kMoveSpread = 3000;  // plus 0..2999 ms
constexpr int kLastHorizontalSwitch = 76;

struct ExtraLeg {
  int row;
  int count;
  std::array<Point, 5> points;
};

constexpr std::array<ExtraLeg, 28> kExtraLegs{{
    {5, 2, {{{107, 164}, {107, 151}}}},
    {10, 4, {{{126, 130}, {127, 130}, {131, 126}, {131, 92}}}},
    {11, 4, {{{110, 116}, {113, 116}, {117, 112}, {117, 92}}}},
    {13, 4, {{{63, 102}, {76, 102}, {80, 106}, {80, 108}}}},
    {15, 4, {{{131, 93}, {131, 78}, {135, 74}, {137, 74}}}},
    {16, 4, {{{117, 93}, {117, 64}, {121, 60}, {140, 60}}}},
    {19, 4, {{{162, 38}, {162, 36}, {166, 32}, {177, 32}}}},
    {20, 4, {{{153, 193}, {153, 196}, {157, 200}, {177, 200}}}},
    {23, 2, {{{245, 39}, {245, 24}}}},
    {32, 5, {{{285, 172}, {289, 168}, {289, 162}, {293, 158}, {300, 158}}}},
    {33, 4, {{{301, 150}, {301, 168}, {305, 172}, {314, 172}}}},
    {34, 4, {{{329, 178}, {329, 176}, {325, 172}, {316, 172}}}},
    {37, 3, {{{315, 178}, {315, 162}, {319, 158}}}},
    {38, 4, {{{302, 158}, {306, 158}, {310, 154}, {310, 150}}}},
    {41, 4, {{{300, 130}, {278, 130}, {274, 126}, {274, 81}}}},
    {47, 2, {{{332, 122}, {332, 102}}}},
    {48, 2, {{{332, 101}, {332, 80}}}},
    {51, 4, {{{354, 53}, {354, 36}, {358, 32}, {370, 32}}}},
    {60, 4, {{{490, 178}, {490, 176}, {494, 172}, {496, 172}}}},
    {61, 4, {{{490, 150}, {490, 148}, {486, 144}, {466, 144}}}},
    {62, 4, {{{503, 164}, {503, 162}, {499, 158}, {497, 158}}}},
    {63, 4, {{{492, 122}, {492, 78}, {488, 74}, {486, 74}}}},
    {64, 4, {{{492, 53}, {492, 36}, {488, 32}, {466, 32}}}},
    {68, 2, {{{506, 53}, {506, 24}}}},
    {75, 4, {{{528, 165}, {528, 134}, {524, 130}, {520, 130}}}},
    {76, 4, {{{549, 165}, {549, 64}, {545, 60}, {540, 60}}}},
    {79, 4, {{{145, 96}, {145, 92}, {149, 88}, {177, 88}}}},
    {82, 4, {{{217, 88}, {246, 88}, {250, 92}, {250, 95}}}},
}};

struct LegColours {
  int a;  // approach leg
  int b;  // first segment of the leg the switch is set to
  int r;  // rest of that leg
};

// The tests run in order of precedence: occupied, moving, free of a route, withheld, and last
// locked in a route. The first that holds decides, so moving a test changes what is shown.
LegColours ChooseColours(Sim& sim, int w) {
  Station& st = sim.st;
  // An occupied switch returns here before a movement time can be set. A commanded change shows as
  // a blinking yellow segment, and a time not yet set waits for a later draw that finds the switch
  // free.
  if (st.SwitchOccupancy[w] > 0) {
    const bool inPlace = st.SwitchActualPosition[w] == st.SwitchPosition[w];
    return {ColourYellow, inPlace ? ColourYellow : ColourYellowBlink, ColourYellow};
  }
  // With the clock at 10000 and a random part of 1234, a new movement is due at 14234.
  if (st.SwitchActualPosition[w] != st.SwitchPosition[w]) {
    // A due time already set is kept, also one left from a movement that was
    // commanded back before it completed; setting it again brings it back
    // under the timer step's bound, which leaves such a time out meanwhile.
    st.SwitchMoveDue.Set(
        w, st.SwitchMoveDue[w] != 0 ? st.SwitchMoveDue[w] : sim.io.Clock() + kMoveBase + sim.io.Random(kMoveSpread));
    return {ColourGrey, ColourGreenBlink, ColourGrey};
  }
  if (st.SwitchRouteLock[w] == 0) {
    return {ColourGrey, st.SwitchTimeLock[w] == 0 ? ColourSwitchLight : ColourGreen, ColourGrey};
  }
  // A lock withheld in this mode colours the first segment alone; in another mode it falls through
  // to the full green path.
  if (st.SwitchRouteLock[w] == kWithheldOnce && st.RouteIndicationMode == 1) {
    return {ColourGrey, ColourGreen, ColourGrey};
  }
  return {ColourGreen, ColourGreen, ColourGreen};
}

}  // namespace

std::span<const Point> ExtraLegPoints(int w) {
  for (const ExtraLeg& leg : kExtraLegs) {
    if (leg.row == w) return {leg.points.data(), static_cast<std::size_t>(leg.count)};
  }
  return {};
}

void DrawSwitch(Sim& sim, int w) {
  if (w <= 0 || w > kSwitchCount) return;
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  // A negative count would miss the test for 0 in ChooseColours and show as a full route, so it is
  // raised to 0 first.
  if (st.SwitchRouteLock[w] < 0) st.SwitchRouteLock[w] = 0;
  const LegColours c = ChooseColours(sim, w);
  const int bg = screen.BackgroundColour();
  const auto colour = [&](int fg) { screen.SetColour(fg, bg); };

  const int x = st.SwitchX[w];
  const int y = st.SwitchY[w];
  const int h = st.SwitchLegDirection[w];
  const int v = st.SwitchBranchDirection[w];
  const int approachEnd = st.SwitchApproachEnd[w];
  const int straightEnd = st.SwitchStraightEnd[w];
  const int p = st.SwitchPosition[w];

  colour(st.SwitchConflictMark[w] == 1 ? ColourYellowBlink : ColourBlack);
  screen.FilledBox(x - 2 * h, y + 2 * v, x, y + 4 * v);

  if (w <= kLastHorizontalSwitch) {
    colour(c.a);
    if (approachEnd > 0) screen.Line(approachEnd, y, x, y);
    // At x 100, y 50 with h 1 and v -1, the straight leg runs from 101 to 103 and on from 104,
    // while the branch goes from (101, 49) to (103, 47), then from (104, 46) to (104, 43).
    if (p == 0) {
      colour(c.b);
      screen.Line(x + h, y, x + 3 * h, y);
      colour(c.r);
      if (straightEnd > 0) screen.Line(x + 4 * h, y, straightEnd, y);
      colour(ColourGrey);
      screen.Plot(x + h, y + v);
      screen.LineTo(x + 3 * h, y + 3 * v);
      screen.Plot(x + 4 * h, y + 4 * v);
      screen.LineTo(x + 4 * h, y + 7 * v);
    } else {
      colour(c.b);
      screen.Line(x + h, y + v, x + 3 * h, y + 3 * v);
      colour(c.r);
      screen.Line(x + 4 * h, y + 4 * v, x + 4 * h, y + 7 * v);
      colour(ColourGrey);
      screen.Line(x + h, y, x + 3 * h, y);
      if (straightEnd > 0) screen.Line(x + 4 * h, y, straightEnd, y);
    }
  } else {
    // Vertical approach: h runs vertically, v horizontally.
    colour(c.a);
    // For these rows approachEnd is a y coordinate, and straightEnd is the x at which the branch
    // ends; neither is tested for 0.
    screen.Line(x, y, x, approachEnd);
    if (p == 0) {
      colour(c.b);
      screen.Line(x, y + h, x, y + 3 * h);
      colour(c.r);
      screen.Line(x, y + 4 * h, x, y + 10 * h);
      colour(ColourGrey);
      screen.Line(x + v, y + h, x + 3 * v, y + 3 * h);
      screen.Line(x + 4 * v, y + 4 * h, straightEnd, y + 4 * h);
    } else {
      colour(ColourGrey);
      screen.Line(x, y + h, x, y + 3 * h);
      screen.Line(x, y + 4 * h, x, y + 11 * h);
      colour(c.b);
      screen.Line(x + v, y + h, x + 3 * v, y + 3 * h);
      colour(c.r);
      screen.Line(x + 4 * v, y + 4 * h, straightEnd, y + 4 * h);
    }
  }

  const std::span<const Point> extra = ExtraLegPoints(w);
  // Value 1 ties the extra line to the approach, 2 to the straight leg and 3 to the branch; a line
  // on the leg not in use turns grey.
  if (st.SwitchExtraLeg[w] != 0 && !extra.empty()) {
    switch (st.SwitchExtraLeg[w]) {
      case 1:
        colour(c.a);
        break;
      case 2:
        colour(p == 0 ? c.r : ColourGrey);
        break;
      case 3:
        colour(p == 0 ? ColourGrey : c.r);
        break;
      default:
        break;
    }
    screen.Plot(extra[0].x, extra[0].y);
    for (std::size_t i = 1; i < extra.size(); ++i) screen.LineTo(extra[i].x, extra[i].y);
  }
}

// Guards: each sweep acts only on rows whose time the clock has passed, so it
// is skipped while the clock has not passed the earliest time of its table.
void SweepSwitchTimers(Sim& sim) {
  Station& st = sim.st;
  const Millis now = sim.io.Clock();
  SweepDue(st, st.SwitchMoveDue, now, [&](int w) {
    if (st.SwitchMoveDue[w] != 0 && st.SwitchPosition[w] != st.SwitchActualPosition[w] && st.SwitchMoveDue[w] < now) {
      // The actual position must change before the draw, or DrawSwitch would still see a movement
      // and show it blinking.
      st.SwitchActualPosition[w] = st.SwitchPosition[w];
      DrawSwitch(sim, w);
      st.SwitchMoveDue.Set(w, 0);
    }
  });
  SweepDue(st, st.SwitchLockUntil, now, [&](int w) {
    if (st.SwitchLockUntil[w] != 0 && st.SwitchLockUntil[w] < now) {
      // The count drops before the draw because the colour depends on it. Clearing the time
      // afterwards lets each set time take off one only.
      --st.SwitchTimeLock[w];
      DrawSwitch(sim, w);
      st.SwitchLockUntil.Set(w, 0);
    }
  });
}

}  // namespace zolmer
