#include "display/switch_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "display/palette.h"
#include "display/screen_probe.h"
#include "model/next_due.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::Bounds;
using testing::ChangedOutside;
using testing::TestSim;

int PixelAt(TestSim& t, int x, int y) {
  return t.io->screen.Pixel(x, y);
}

// Switch 5 ("25a"): point 103,172, approach from x 100, straight leg to 177,
// legs to the right, diverging upwards; its extra leg follows the diverging leg.
constexpr int kSwitch = 5;
struct Probe {
  int x, y;
};
constexpr Probe kApproach{101, 172};
constexpr Probe kStraightFirst{105, 172};  // segment B when straight
constexpr Probe kStraightRest{120, 172};
constexpr Probe kDivergingFirst{105, 170};  // segment B when diverging
constexpr Probe kDivergingRest{107, 166};
constexpr Probe kExtraLeg{107, 158};

struct LegCase {
  const char* what;
  std::function<void(Station&)> set;
  int position;  // commanded; reached is the same unless set() changes it
  int approach, first, rest;
};

TEST(DrawSwitch, LegColoursByState) {
  const LegCase cases[] = {
      {"free, straight", [](Station&) {}, 0, ColourGrey, ColourSwitchLight, ColourGrey},
      {"free, diverging", [](Station&) {}, 1, ColourGrey, ColourSwitchLight, ColourGrey},
      {"time-locked at rest", [](Station& st) { st.SwitchTimeLock[kSwitch] = 1; }, 0, ColourGrey, ColourGreen,
       ColourGrey},
      {"in a route", [](Station& st) { st.SwitchRouteLock[kSwitch] = 1; }, 1, ColourGreen, ColourGreen, ColourGreen},
      {"one route withheld, realistic", [](Station& st) { st.SwitchRouteLock[kSwitch] = 101; }, 0, ColourGrey,
       ColourGreen, ColourGrey},
      {"one route withheld, overview",
       [](Station& st) {
         st.SwitchRouteLock[kSwitch] = 101;
         st.RouteIndicationMode = 0;
       },
       0, ColourGreen, ColourGreen, ColourGreen},
      {"two routes withheld", [](Station& st) { st.SwitchRouteLock[kSwitch] = 202; }, 1, ColourGreen, ColourGreen,
       ColourGreen},
      {"train on it, in route",
       [](Station& st) {
         st.SwitchOccupancy[kSwitch] = 1;
         st.SwitchRouteLock[kSwitch] = 1;
       },
       0, ColourYellow, ColourYellow, ColourYellow},
      {"train on it, moving",
       [](Station& st) {
         st.SwitchOccupancy[kSwitch] = 1;
         st.SwitchActualPosition[kSwitch] = 0;
       },
       1, ColourYellow, ColourYellowBlink, ColourYellow},
      {"moving, in a route",
       [](Station& st) {
         st.SwitchActualPosition[kSwitch] = 0;
         st.SwitchRouteLock[kSwitch] = 1;
       },
       1, ColourGrey, ColourGreenBlink, ColourGrey},
  };
  for (const LegCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    Station& st = t.st();
    st.SwitchPosition[kSwitch] = c.position;
    st.SwitchActualPosition[kSwitch] = c.position;
    c.set(st);
    DrawSwitch(*t.sim, kSwitch);
    const Probe first = c.position == 0 ? kStraightFirst : kDivergingFirst;
    const Probe rest = c.position == 0 ? kStraightRest : kDivergingRest;
    const Probe other = c.position == 0 ? kDivergingFirst : kStraightFirst;
    EXPECT_EQ(PixelAt(t, kApproach.x, kApproach.y), c.approach);
    EXPECT_EQ(PixelAt(t, first.x, first.y), c.first);
    EXPECT_EQ(PixelAt(t, rest.x, rest.y), c.rest);
    EXPECT_EQ(PixelAt(t, other.x, other.y), ColourGrey) << "the leg not set to";
    // The extra leg continues the diverging leg: its colour when diverging,
    // grey when straight.
    EXPECT_EQ(PixelAt(t, kExtraLeg.x, kExtraLeg.y), c.position == 1 ? c.rest : ColourGrey);
  }
}

TEST(DrawSwitch, VerticalApproachAndAnExtraLegOfTheStraightLeg) {
  // Switch 79 ("47"): point 145,106, approach down to y 110, legs upwards,
  // diverging to the right up to x 177; extra leg of kind 2.
  constexpr int w = 79;
  struct Case {
    int position;
    int approach, straightFirst, straightRest, divergingFirst, divergingRest, extra;
  };
  const Case cases[] = {
      {0, ColourGreen, ColourGreen, ColourGreen, ColourGrey, ColourGrey, ColourGreen},
      {1, ColourGreen, ColourGrey, ColourGrey, ColourGreen, ColourGreen, ColourGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TestSim t;
    Station& st = t.st();
    st.SwitchPosition[w] = st.SwitchActualPosition[w] = c.position;
    st.SwitchRouteLock[w] = 1;
    DrawSwitch(*t.sim, w);
    EXPECT_EQ(PixelAt(t, 145, 108), c.approach);
    EXPECT_EQ(PixelAt(t, 145, 104), c.straightFirst);
    EXPECT_EQ(PixelAt(t, 145, 99), c.straightRest);
    EXPECT_EQ(PixelAt(t, 147, 104), c.divergingFirst);
    EXPECT_EQ(PixelAt(t, 160, 102), c.divergingRest);
    EXPECT_EQ(PixelAt(t, 160, 88), c.extra);
  }
}

TEST(DrawSwitch, ExtraLegOfTheApproachFollowsTheApproachColour) {
  // Switch 10 ("29b") has its extra leg up from its approach at 126,130.
  constexpr int w = 10;
  TestSim t;
  Station& st = t.st();
  DrawSwitch(*t.sim, w);
  EXPECT_EQ(PixelAt(t, 131, 100), ColourGrey);
  st.SwitchRouteLock[w] = 1;
  DrawSwitch(*t.sim, w);
  EXPECT_EQ(PixelAt(t, 131, 100), ColourGreen);
  EXPECT_EQ(PixelAt(t, 124, 130), ColourGreen);
}

TEST(DrawSwitch, ConflictMarkAndNegativeLockRepair) {
  // Switch 1 ("21a"): point 89,172, legs right, diverging down; the mark
  // sits left of and below the point.
  constexpr int w = 1;
  TestSim t;
  Station& st = t.st();
  st.SwitchConflictMark[w] = 1;
  DrawSwitch(*t.sim, w);
  for (const Probe p : {Probe{87, 174}, Probe{89, 176}, Probe{88, 175}}) {
    EXPECT_EQ(PixelAt(t, p.x, p.y), ColourYellowBlink) << p.x << "," << p.y;
  }
  st.SwitchConflictMark[w] = 0;
  st.SwitchRouteLock[w] = -2;
  DrawSwitch(*t.sim, w);
  EXPECT_EQ(PixelAt(t, 88, 175), ColourBlack);
  EXPECT_EQ(st.SwitchRouteLock[w], 0);
  EXPECT_EQ(PixelAt(t, 91, 172), ColourSwitchLight) << "drawn as a free switch";
}

TEST(SwitchTimerStep, AThrownSwitchIsInPlaceThreeToSixSecondsLater) {
  TestSim t;
  Station& st = t.st();
  const Millis thrown = t.io->Clock();
  for (int w = 1; w <= kSwitchCount; ++w) {
    st.SwitchPosition[w] = 1;
    DrawSwitch(*t.sim, w);
  }
  std::set<Millis> arrivals;
  Millis arrival[kSwitchCount + 1] = {};
  while (t.io->Clock() < thrown + 6100) {
    t.Passes(1);
    for (int w = 1; w <= kSwitchCount; ++w) {
      if (arrival[w] == 0 && st.SwitchActualPosition[w] == 1) {
        arrival[w] = t.io->Clock();
        arrivals.insert(arrival[w]);
        EXPECT_EQ(st.SwitchMoveDue[w], 0) << w;
      }
    }
  }
  for (int w = 1; w <= kSwitchCount; ++w) {
    SCOPED_TRACE(w);
    ASSERT_NE(arrival[w], 0);
    EXPECT_GE(arrival[w], thrown + 3000);
    EXPECT_LE(arrival[w], thrown + 5999 + kPassMillis);
  }
  EXPECT_GT(arrivals.size(), 40U) << "move times are drawn at random";
  // In place, the diverging leg's first segment shows the switch light.
  EXPECT_EQ(PixelAt(t, 90, 173), ColourSwitchLight);
}

TEST(SwitchTimerStep, AMovementCommandedBackKeepsItsDueTime) {
  constexpr int w = 1;
  TestSim t;
  Station& st = t.st();
  st.SwitchPosition[w] = 1;
  DrawSwitch(*t.sim, w);
  const Millis due = st.SwitchMoveDue[w];
  ASSERT_GT(due, t.io->Clock());
  st.SwitchPosition[w] = 0;  // back before it got there
  DrawSwitch(*t.sim, w);
  t.Passes(static_cast<int>(due - t.io->Clock()) + 10);
  EXPECT_EQ(st.SwitchActualPosition[w], 0);
  EXPECT_EQ(st.SwitchMoveDue[w], due) << "positions agree, nothing completes";
  // The next throw reuses the old, passed due time and lands at once.
  st.SwitchPosition[w] = 1;
  DrawSwitch(*t.sim, w);
  EXPECT_EQ(st.SwitchMoveDue[w], due);
  t.Passes(1);
  EXPECT_EQ(st.SwitchActualPosition[w], 1);
  EXPECT_EQ(st.SwitchMoveDue[w], 0);
}

// The due time a movement commanded back leaves behind is no longer due for
// anything: the sweep must not run for it in every pass from then on, and the
// station sleeps again until its next own time.
TEST(SwitchTimerStep, AMovementCommandedBackLeavesNoSweepDueEveryPass) {
  constexpr int w = 1;
  TestSim t;
  Station& st = t.st();
  t.io->QueueKey("a");  // throws switch "21a" by hand
  t.Passes(1);
  ASSERT_NE(st.SwitchPosition[w], st.SwitchActualPosition[w]);
  const Millis due = st.SwitchMoveDue[w];
  ASSERT_GT(due, t.io->Clock());
  t.Passes(100);
  t.io->QueueKey("a");  // and back before it got there
  t.Passes(1);
  ASSERT_EQ(st.SwitchPosition[w], st.SwitchActualPosition[w]);
  t.Passes(static_cast<int>(due - t.io->Clock()) + 10);
  ASSERT_EQ(st.SwitchMoveDue[w], due);
  EXPECT_EQ(st.SwitchMoveDue.Earliest(), kNothingDue);
  t.Passes(2);
  EXPECT_GT(NextDueClock(*t.sim), t.io->Clock() + 1);
}

TEST(SwitchTimerStep, TimeLockRunsOutAndTheSwitchLightReturns) {
  constexpr int w = 1;
  TestSim t;
  Station& st = t.st();
  t.Passes(1);  // the arrivals due at start enter with their bells, which take clock time
  st.SwitchTimeLock[w] = 1;
  st.SwitchLockUntil.Set(w, t.io->Clock() + 50);
  DrawSwitch(*t.sim, w);
  EXPECT_EQ(PixelAt(t, 91, 172), ColourGreen);
  t.Passes(50);
  EXPECT_EQ(st.SwitchTimeLock[w], 1) << "not yet past the due time";
  t.Passes(1);
  EXPECT_EQ(st.SwitchTimeLock[w], 0);
  EXPECT_EQ(st.SwitchLockUntil[w], 0);
  EXPECT_EQ(PixelAt(t, 91, 172), ColourSwitchLight);
}

// A box around the switch: its point with room for the legs, the far ends
// of its legs and its extra leg.
Bounds SwitchBounds(const Station& st, int w) {
  const int x = st.SwitchX[w], y = st.SwitchY[w];
  Bounds b{x - 11, y - 11, x + 11, y + 11};
  const bool vertical = w > 76;
  if (st.SwitchApproachEnd[w] > 0) {
    if (vertical) {
      b.Add(x, st.SwitchApproachEnd[w]);
    } else {
      b.Add(st.SwitchApproachEnd[w], y);
    }
  }
  if (st.SwitchStraightEnd[w] > 0) b.Add(st.SwitchStraightEnd[w], y);
  for (const Point p : ExtraLegPoints(w)) b.Add(p.x, p.y);
  return b;
}

TEST(DrawSwitch, ChangesNoPixelOutsideTheSwitch) {
  TestSim t;
  Station& st = t.st();
  Screen& screen = t.io->screen;
  for (int w = 1; w <= kSwitchCount; ++w) {
    SCOPED_TRACE(w);
    for (const int position : {0, 1}) {
      // Colour 6 is drawn by nothing, so every pixel written shows.
      screen.SetColour(6, 0);
      screen.FilledBox(0, 0, 639, 479);
      const auto before = screen.Pixels();
      st.SwitchPosition[w] = st.SwitchActualPosition[w] = position;
      st.SwitchConflictMark[w] = 1;
      DrawSwitch(*t.sim, w);
      EXPECT_EQ(ChangedOutside(before, screen, SwitchBounds(st, w)), 0) << "position " << position;
      EXPECT_NE(screen.Pixels(), before);
    }
  }
}

}  // namespace
}  // namespace zolmer
