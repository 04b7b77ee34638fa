/*
 * Checks how a set route is taken back and what it leaves in its start signal's record. Revoking
 * goes through the same two clicks as setting, with mode 3, and turns route locks into time locks
 * that later passes release. The two sections clicked must match one route as it was set, so a
 * path set as two routes has to be revoked piece by piece. A route without a start signal uses
 * record 0.
 */
#include "interlocking/route_setting.h"

#include <gtest/gtest.h>

#include "display/message_line.h"
#include "interlocking/interlocking_fixture.h"

namespace zolmer {
namespace {

using testing::kSignal162;
using testing::kSignal84;
using testing::Logged;
using testing::Request;
using testing::SettleSwitches;
using testing::TestSim;

const int kRouteSwitches[] = {23, 24, 25, 26, 29, 50, 51};
const int kFlankSwitches[] = {22, 27, 30, 49};

// A route whose signal is still at stop is released after 6 s, one whose signal has cleared after
// 120 s.
TEST(RevokeRoute, ReleaseTimeDependsOnWhetherTheSignalHadCleared) {
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared);
    TestSim t;
    Station& st = t.st();
    Request(t, 1, 13, 28);
    if (cleared) {
      SettleSwitches(t);
      t.Passes(1);
      ASSERT_EQ(st.SignalAspect[kSignal84], 1);
    }
    const Millis hold = cleared ? 120000 : 6000;
    // Request runs no pass, so the clock stands still and the release times are exactly revokedAt
    // + hold.
    const Millis revokedAt = t.io->Clock();
    Request(t, 3, 13, 28);
    EXPECT_TRUE(Logged(t, "RIJWEG : herroepen gevraagd van 30 naar 9"));
    EXPECT_TRUE(Logged(t, "RIJWEG : herroepen van 30 naar 9"));
    for (const int w : kRouteSwitches) {
      EXPECT_EQ(st.SwitchRouteLock[w], 0) << w;
      EXPECT_EQ(st.SwitchTimeLock[w], 1) << w;
      EXPECT_EQ(st.SwitchLockUntil[w], revokedAt + hold) << w;
    }
    for (const int w : kFlankSwitches) EXPECT_EQ(st.SwitchLockUntil[w], revokedAt + hold) << w;
    EXPECT_EQ(st.SectionRouteLock[25], 0);
    EXPECT_EQ(st.SectionRouteLock[28], 0);
    EXPECT_EQ(st.SignalRouteState[kSignal84], 0);
    EXPECT_EQ(st.SignalAspect[kSignal84], 0);
    EXPECT_EQ(st.SignalRouteFrom[kSignal84], 0);
    // The end of the route stays claimed during the hold, and such a claim is a reason to refuse
    // an opposing route.
    EXPECT_EQ(st.SignalRouteEndCount[kSignal162], 1);
    EXPECT_EQ(st.SignalApproachLocked[kSignal84], cleared ? 1 : 0);
    EXPECT_FALSE(Logged(t, "SEIN   : nummer: 84 werd rood."));

    // Held until the release time has passed, free after it.
    while (t.io->Clock() < revokedAt + hold) t.Passes(1);
    // The clock has just reached the release time here and the locks still hold; the next two
    // passes free them.
    EXPECT_EQ(st.SwitchTimeLock[24], 1);
    EXPECT_EQ(st.SignalRouteEndCount[kSignal162], 1);
    t.Passes(2);
    for (const int w : kRouteSwitches) EXPECT_EQ(st.SwitchTimeLock[w], 0) << w;
    for (const int w : kFlankSwitches) EXPECT_EQ(st.SwitchTimeLock[w], 0) << w;
    EXPECT_EQ(st.SignalRouteEndCount[kSignal162], 0);
    EXPECT_EQ(st.SignalApproachLocked[kSignal84], 0);
  }
}

TEST(RevokeRoute, OnlyARouteSetAsOneRouteCanBeRevoked) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 28, 13);  // set as 28 to 25 and 25 to 13
  ASSERT_EQ(st.SignalRouteState[st.SectionLeftSignal[28]], 1);
  // The second attempt shows that a refusal leaves the two routes as they were.
  for (int attempt = 0; attempt < 2; ++attempt) {
    st.MessageKind = 0;
    Request(t, 3, 28, 13);
    EXPECT_EQ(st.MessageKind, kMessageError);
    EXPECT_EQ(st.MessageText, "Er is geen rijweg ingesteld van spoor 9 naar spoor 30!");
  }
  EXPECT_EQ(st.SignalRouteState[st.SectionLeftSignal[28]], 1);
  Request(t, 3, 28, 25);
  EXPECT_EQ(st.SignalRouteState[st.SectionLeftSignal[28]], 0);
  EXPECT_TRUE(Logged(t, "RIJWEG : herroepen van 9 naar 18"));
}

TEST(SetRoute, RouteWithoutStartSignalUsesTheSpareRecord) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 48, 38);
  EXPECT_EQ(st.SignalRouteState[0], 1);
  EXPECT_EQ(st.SignalRouteFrom[0], 48);
  EXPECT_EQ(st.SignalRouteTo[0], 38);
  SettleSwitches(t);
  t.Passes(5);
  EXPECT_EQ(st.SignalAspect[0], 0);  // no signal ever clears for it
  Request(t, 3, 48, 38);
  EXPECT_TRUE(Logged(t, "RIJWEG : herroepen van Ahp naar 3b"));
  // With no route on it, every field of the spare record is 0 again, and stays so.
  for (const int passes : {0, 70000}) {
    // Zero passes checks right after revoking; 70000 let the hold time run out, so that a late
    // release would show.
    t.Passes(passes);
    EXPECT_EQ(st.SignalRouteState[0], 0);
    EXPECT_EQ(st.SignalRouteFrom[0], 0);
    EXPECT_EQ(st.SignalRouteTo[0], 0);
    EXPECT_EQ(st.SignalRouteElements[0], "");
    EXPECT_EQ(st.SignalOccupiedEntry[0], 0);
    EXPECT_EQ(st.SignalApproachLocked[0], 0);
    EXPECT_EQ(st.SignalReleaseTime[0], 0);
    EXPECT_EQ(st.SignalRouteEndCount[0], 0);
    EXPECT_EQ(st.SignalEndReleaseTime[0], 0);
  }
}

// Leftwards the groups run 29, 26, 25, 24, 23, the reverse of the rightward order out of section
// 13.
TEST(SetRoute, LeftwardRouteRecordsItsGroupsInTravelOrder) {
  TestSim t;
  Request(t, 1, 25, 13);
  const int start = t.st().SectionLeftSignal[25];
  EXPECT_EQ(t.st().SignalRouteElements[start], "290260251241230");
}

}  // namespace
}  // namespace zolmer
