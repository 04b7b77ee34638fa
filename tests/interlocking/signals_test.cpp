/*
 * Requests routes in a simulated station and checks when a signal clears, stays at stop or falls
 * back to stop. Each test requests its route, lets the switches settle and then runs passes, which
 * update the aspects. Results are read from the station tables, where aspect 1 is cleared and 0 is
 * stop, and in part from the event log.
 */
#include "interlocking/signals.h"

#include <gtest/gtest.h>

#include "frame/dispatch.h"
#include "interlocking/interlocking_fixture.h"

namespace zolmer {
namespace {

using testing::kSignal84;
using testing::LogEvents;
using testing::Logged;
using testing::Request;
using testing::SettleSwitches;
using testing::TestSim;

// Matches the whole event text, so a line that merely contains it does not count.
int CountLogged(const TestSim& t, const std::string& event) {
  int n = 0;
  for (const std::string& e : LogEvents(t)) n += e == event ? 1 : 0;
  return n;
}

TEST(UpdateSignals, ThrowingARouteSwitchDropsAndRecleared) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 9, 12);
  // The section table gives a row of the signal tables, not the signal's number; the next check
  // ties that row to number 10.
  const int signal10 = st.SectionRightSignal[9];
  ASSERT_EQ(st.SignalNumber[signal10], 10);
  SettleSwitches(t);
  t.Passes(1);
  ASSERT_EQ(st.SignalAspect[signal10], 1);
  ASSERT_EQ(st.SwitchPosition[1], 0);
  t.io->QueueKey("a");  // throws switch "21a" out of its position
  t.Passes(2);
  EXPECT_EQ(st.SignalAspect[signal10], 0);
  EXPECT_TRUE(Logged(t, "SEIN   : nummer: 10 werd rood."));
  t.io->QueueKey("a");
  t.Passes(1);
  SettleSwitches(t);
  t.Passes(2);
  EXPECT_EQ(st.SignalAspect[signal10], 1);
  // One line comes from the first clearing and one from the clearing after the second key press.
  EXPECT_EQ(CountLogged(t, "SEIN   : nummer: 10 kwam uit de stand stop."), 2);
}

TEST(UpdateSignals, OccupiedSectionsHoldTheSignalAtStop) {
  struct Case {
    const char* what;
    int mode;
    int occupiedSection;
    bool clears;
  };
  const Case cases[] = {
      {"free", 1, 0, true},
      {"train in a passed section", 1, 25, false},
      {"occupied end, F1", 1, 28, false},
      {"occupied end, F2", 2, 28, true},
      {"passed section with F2", 2, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    Station& st = t.st();
    // Section 0 marks the case without a train.
    if (c.occupiedSection != 0) st.SectionOccupancy[c.occupiedSection] = 1;
    Request(t, c.mode, 13, 28);
    SettleSwitches(t);
    t.Passes(2);
    EXPECT_EQ(st.SignalAspect[kSignal84], c.clears ? 1 : 0);
  }
}

TEST(UpdateSignals, FlankSwitchThrownAwayDropsTheSignal) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 13, 28);
  SettleSwitches(t);
  t.Passes(1);
  ASSERT_EQ(st.SignalAspect[kSignal84], 1);
  st.SwitchPosition[22] = 1;  // flank switches are not locked; another command may throw them
  DrawSwitch(*t.sim, 22);
  t.Passes(1);
  EXPECT_EQ(st.SignalAspect[kSignal84], 0);
  EXPECT_TRUE(Logged(t, "SEIN   : nummer: 84 werd rood."));
}

TEST(UpdateSignals, TwoWithheldRoutesOverOneSwitchShowAsRoute) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 13, 28);
  // Realistic mode: 101 per withheld route on its switches.
  EXPECT_EQ(st.SwitchRouteLock[23], 101);
  // Adds the share of a second withheld route by hand: 101 + 101 = 202.
  st.SwitchRouteLock[23] += 101;
  EXPECT_EQ(st.SwitchRouteLock[23], 202);
  SettleSwitches(t);
  t.Passes(1);
  // The total falls by 100 once, 202 - 100 = 102, so the share added by hand still stands.
  EXPECT_EQ(st.SwitchRouteLock[23], 102);
}

}  // namespace
}  // namespace zolmer
