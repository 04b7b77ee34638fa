#include <gtest/gtest.h>

#include "display/message_line.h"
#include "interlocking/blockings.h"
#include "interlocking/interlocking_fixture.h"
#include "interlocking/repair.h"
#include "interlocking/route_indication.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

using testing::Request;
using testing::TestSim;

void Toggle(TestSim& t, int mode, int g) {
  t.st().BlockingMode = mode;
  t.st().BlockingSignal = g;
  // As a click in blocking mode does it.
  if (!ToggleBlocking(*t.sim)) return;
  ShowTab(*t.sim);
  AnnounceBlocking(*t.sim);
}

TEST(Blockings, PlaceRefuseAndRemove) {
  TestSim t;
  Station& st = t.st();
  constexpr int kSignal56 = 18;  // left end of section 13
  Toggle(t, 1, kSignal56);
  EXPECT_EQ(st.SignalBlockedTo[kSignal56], 1);
  EXPECT_EQ(st.NoticeText, "Bij sein 56 is een verhindering aangebracht.");
  EXPECT_EQ(st.NoticeMode, kNoticeNormal);
  EXPECT_EQ(st.BlockingMode, 0);
  RequestRoute(*t.sim, 27, 13);
  EXPECT_EQ(st.MessageText, "Rijweg van spoor 10 naar spoor 30 is verhinderd!");
  st.MessageKind = 0;
  st.MessageText.clear();
  Request(t, 1, 13, 28);  // leaving 13 rightwards is not affected
  EXPECT_EQ(st.SignalRouteState[st.SectionRightSignal[13]], 1);
  Toggle(t, 1, kSignal56);
  EXPECT_EQ(st.SignalBlockedTo[kSignal56], 0);
  EXPECT_EQ(st.NoticeText, "Bij sein 56 is een verhindering verwijderd.");
  // Both kinds on one signal, each with its own key.
  Toggle(t, 1, kSignal56);
  Toggle(t, 2, kSignal56);
  EXPECT_EQ(st.SignalBlockedTo[kSignal56], 1);
  EXPECT_EQ(st.SignalBlockedFrom[kSignal56], 1);
}

TEST(Blockings, PSignalsRefuseAndKeepTheMode) {
  for (const auto& [row, number] : {std::pair{32, 74}, std::pair{33, 66}}) {
    TestSim t;
    Station& st = t.st();
    Toggle(t, 1, row);
    EXPECT_EQ(st.MessageText, "Sein " + std::to_string(number) + " is een P-Sein en is NIET te verhinderen");
    EXPECT_EQ(st.MessageKind, kMessageError);
    EXPECT_EQ(st.SignalBlockedTo[row], 0);
    EXPECT_EQ(st.BlockingMode, 1);
  }
}

TEST(Repair, HoldsEverythingThenFreesTimeLocksAndRouteEnds) {
  TestSim t;
  Station& st = t.st();
  st.SwitchTimeLock[5] = 1;
  st.SwitchRouteLock[7] = 1;
  st.SectionRouteLock[20] = 1;
  st.SignalBlockedTo[3] = 1;
  st.RepairState = 1;
  ServiceRepair(*t.sim);
  EXPECT_EQ(st.RepairState, 2);
  EXPECT_EQ(st.NoticeText, "Afdeling Sturing gaat aan 't werk. Wacht nog 132 seconden!");
  EXPECT_EQ(st.NoticeMode, kNoticePlanChange);
  for (int w = 1; w <= kSwitchCount; ++w) EXPECT_GE(st.SwitchTimeLock[w], 1) << w;
  for (int g = 1; g <= kSignalCount; ++g) EXPECT_EQ(st.SignalRouteEndCount[g], 1) << g;
  const Millis started = t.io->Clock();
  t.io->AdvanceClock(30500);
  EXPECT_EQ(RepairSecondsLeft(*t.sim), 101);
  while (t.io->Clock() <= started + kRepairMillis) t.Passes(1);
  t.Passes(1);
  EXPECT_EQ(st.RepairState, 0);
  for (int w = 1; w <= kSwitchCount; ++w) EXPECT_EQ(st.SwitchTimeLock[w], 0) << w;
  for (int g = 1; g <= kSignalCount; ++g) EXPECT_EQ(st.SignalRouteEndCount[g], 0) << g;
  EXPECT_EQ(st.SwitchRouteLock[7], 1);
  EXPECT_EQ(st.SectionRouteLock[20], 1);
  EXPECT_EQ(st.SignalBlockedTo[3], 1);
}

TEST(Repair, RefusedWhileARouteIsSet) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 13, 28);
  const int tones = t.io->TonesPlayed();
  st.RepairState = 1;
  ServiceRepair(*t.sim);
  EXPECT_EQ(st.RepairState, 0);
  EXPECT_EQ(st.NoticeText, "Er zijn nog seinen geactiveerd of uit de stand 'stop'!");
  EXPECT_EQ(st.NoticeMode, kNoticeWarning);
  EXPECT_EQ(t.io->TonesPlayed(), tones + 1);  // the bell
  EXPECT_EQ(st.SwitchTimeLock[1], 0);
}

TEST(RouteIndication, ToggleOnlyWithEverySignalIdle) {
  TestSim t;
  Station& st = t.st();
  ToggleRouteIndicationMode(*t.sim);
  EXPECT_EQ(st.RouteIndicationMode, 0);
  EXPECT_EQ(st.RouteIndicationText, "op de overzichtelijke wijze.");
  Request(t, 1, 13, 28);
  ToggleRouteIndicationMode(*t.sim);
  EXPECT_EQ(st.RouteIndicationMode, 0);
  EXPECT_EQ(st.NoticeText, "Er zijn nog seinen geactiveerd of uit de stand 'stop'!");
  Request(t, 3, 13, 28);
  ToggleRouteIndicationMode(*t.sim);
  EXPECT_EQ(st.RouteIndicationMode, 1);
  EXPECT_EQ(st.RouteIndicationText, "volgens de werkelijkheid.   ");
}

}  // namespace
}  // namespace zolmer
