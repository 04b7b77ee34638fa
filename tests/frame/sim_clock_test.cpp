#include "frame/sim_clock.h"

#include <gtest/gtest.h>

#include "display/message_line.h"
#include "display/palette.h"
#include "interlocking/interlocking_fixture.h"

namespace zolmer {
namespace {

using testing::Logged;
using testing::TestSim;

TEST(ClockTick, SecondsMinutesAndTheHandKeys) {
  struct Case {
    const char* what;
    int time, seconds;
    int ticks;
    int expectTime, expectSeconds;
  };
  const Case cases[] = {
      {"60 ticks make a minute", 1500, 0, 60, 1501, 0},
      {"into the hour", 1459, 59, 1, 1500, 0},
      {"'.' past the minute drops the rest", 1500, 65, 1, 1501, 0},
      {"']' to 60 minutes", 1560, 0, 1, 1600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    Station& st = t.st();
    st.SimTime = c.time;
    st.SimSeconds = c.seconds;
    for (int i = 0; i < c.ticks; ++i) ClockTick(*t.sim);
    EXPECT_EQ(st.SimTime, c.expectTime);
    EXPECT_EQ(st.SimSeconds, c.expectSeconds);
  }
}

TEST(ClockTick, OnceASecondFromTheLoopAndNoBurstAfterAStall) {
  TestSim t;
  Station& st = t.st();
  t.Passes(1000);
  const int seconds = st.SimSeconds;
  EXPECT_GE(seconds, 1);
  // A stall of ten seconds (a message box held open) costs one tick, not ten.
  t.io->AdvanceClock(10000);
  t.Passes(2);
  EXPECT_EQ(st.SimSeconds, seconds + 1);
  EXPECT_EQ(st.NextSecondDue, t.io->Clock() - 1 + 1000);  // set at the first pass after the stall
  // The time is shown top left, white on black.
  EXPECT_EQ(t.io->screen.CursorRow(), 2);
  bool drawn = false;
  for (int x = 8; x < 72; ++x) drawn = drawn || t.io->screen.Pixel(x, 12) == ColourWhite;
  EXPECT_TRUE(drawn);
}

TEST(ClockTick, TheHelpTabReturnsToThePlanAfterFifteenSeconds) {
  TestSim t;
  Station& st = t.st();
  t.Passes(14900);
  EXPECT_EQ(st.ActiveTab, 6);
  t.Passes(1200);
  EXPECT_EQ(st.ActiveTab, 1);
  EXPECT_EQ(st.AutoReturnTime, 0);
  t.Passes(2);
  EXPECT_TRUE(Logged(t, "FOUT   : LET OP: Er is automatisch teruggesprongen naar het procesplan"));
}

TEST(ClockTick, TabsOneFourAndFiveNeverReturnByThemselves) {
  for (const int tab : {1, 4, 5, 7}) {
    TestSim t;
    Station& st = t.st();
    t.Passes(1);  // the first arrivals redraw the tab shown
    st.ActiveTab = tab;
    st.AutoReturnTime = t.io->Clock() + 10;
    t.Passes(1100);
    EXPECT_EQ(st.ActiveTab, tab == 7 ? 1 : tab) << tab;
  }
}

TEST(ClockTick, MeterOnlyOnTheSimTab) {
  for (const int tab : {7, 2}) {
    TestSim t;
    Station& st = t.st();
    st.ActiveTab = tab;
    st.PassCount = 1234;
    ClockTick(*t.sim);
    EXPECT_EQ(st.PassCount, 0U);
    bool meter = false;
    for (int x = 8; x < 300; ++x) meter = meter || t.io->screen.Pixel(x, 8 * 36 + 4) == ColourWhite;
    EXPECT_EQ(meter, tab == 7) << tab;
  }
}

TEST(ClockTick, ExpiredNoticeMakesWayForTheIdleNotice) {
  TestSim t;
  Station& st = t.st();
  st.NoticeExpiry = t.io->Clock() - 1;
  st.NoticeMode = kNoticeNormal;  // a pending notice keeps the expiry waiting
  st.NoticeText = "x";
  ClockTick(*t.sim);
  EXPECT_GT(st.NoticeExpiry, 0);
  st.NoticeMode = 0;
  ClockTick(*t.sim);
  EXPECT_EQ(st.NoticeExpiry, 0);
}

}  // namespace
}  // namespace zolmer
