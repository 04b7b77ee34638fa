/*
 * Exercises route requests from the operator's clicks to the cleared signal, and the reasons for
 * refusing one. Request sends two clicks through HandleRouteClick, which collects FirstSection and
 * SecondSection and asks for the route once a mode is chosen; other tests call RequestRoute or
 * RequestPath directly. Locks and switch commands are in Station as soon as the call returns, but
 * throwing switches and clearing signals need passes afterwards. A pending message stops later
 * links of a path, so several tests reset MessageKind before asking again.
 */
#include "interlocking/route_request.h"

#include <gtest/gtest.h>

#include <functional>

#include "display/message_line.h"
#include "interlocking/interlocking_fixture.h"
#include "interlocking/route_tables.h"

namespace zolmer {
namespace {

using testing::kSignal162;
using testing::kSignal84;
using testing::LogEvents;
using testing::Logged;
using testing::Request;
using testing::SettleSwitches;
using testing::TestSim;

// Follows one route through both of its stages. Setting it commands the switches and locks them
// with 101, a lock that is still withheld; when the signal clears, the same locks drop to 1.
TEST(RouteWalkThrough, ThirteenToTwentyEightSetsThrowsLocksAndClears) {
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 13, 28);
  const std::vector<std::string> events = LogEvents(t);
  ASSERT_GE(events.size(), 2U);
  EXPECT_EQ(events[events.size() - 2], "RIJWEG : gevraagd van 30 naar 9");
  EXPECT_EQ(events.back(), "RIJWEG : ingesteld van 30 naar 9");
  for (const int w : {23, 26, 29, 50}) EXPECT_EQ(st.SwitchPosition[w], 0) << w;
  // Position 1 comes from the groups 241, 251 and 511 in the element string below; these three are
  // the switches that have to be thrown.
  for (const int w : {24, 25, 51}) EXPECT_EQ(st.SwitchPosition[w], 1) << w;
  for (const int w : {22, 27, 30, 49}) {
    EXPECT_EQ(st.SwitchPosition[w], 0) << w;
    EXPECT_EQ(st.SwitchRouteLock[w], 0) << w;  // flank switches are not locked
  }
  for (const int w : {23, 24, 25, 26, 29, 50, 51}) EXPECT_EQ(st.SwitchRouteLock[w], 101) << w;
  EXPECT_EQ(st.SectionRouteLock[25], 101);
  EXPECT_EQ(st.SectionRouteLock[28], 101);
  EXPECT_EQ(st.SectionRouteLock[13], 0);
  EXPECT_EQ(st.SignalRouteState[kSignal84], 1);
  EXPECT_EQ(st.SignalRouteFrom[kSignal84], 13);
  EXPECT_EQ(st.SignalRouteTo[kSignal84], 28);
  // Read in threes, two digits of number and one of code: 241 is switch 24 in position 1, and 252
  // is section 25 passed through, which is why that section is locked above.
  EXPECT_EQ(st.SignalRouteElements[kSignal84], "230241251260290252500511");
  EXPECT_EQ(st.SignalRouteEndCount[kSignal162], 1);
  EXPECT_EQ(st.LastRouteEnd, 28);
  EXPECT_EQ(st.RouteMode, 0);
  EXPECT_EQ(st.FirstSection, 0);

  // The signal waits for the throw of 24, 25 and 51 (3 to 6 s).
  const Millis setAt = t.io->Clock();
  // Zero means not yet cleared; the assertion after the loop catches a signal that stays at stop
  // for all 7000 passes.
  Millis clearedAt = 0;
  for (int i = 0; i < 7000 && clearedAt == 0; ++i) {
    t.Passes(1);
    if (st.SignalAspect[kSignal84] == 1) clearedAt = t.io->Clock();
  }
  ASSERT_GT(clearedAt, 0);
  EXPECT_GE(clearedAt - setAt, 3000);
  EXPECT_LE(clearedAt - setAt, 6002);
  EXPECT_TRUE(Logged(t, "SEIN   : nummer: 84 kwam uit de stand stop."));
  for (const int w : {23, 24, 25, 26, 29, 50, 51}) EXPECT_EQ(st.SwitchRouteLock[w], 1) << w;
  EXPECT_EQ(st.SectionRouteLock[25], 1);
  EXPECT_EQ(st.SectionRouteLock[28], 1);
  EXPECT_EQ(st.SignalApproachLocked[kSignal84], 1);
}

// With RouteIndicationMode 0 the locks start at 1 instead of 101, before the signal has cleared.
TEST(RouteWalkThrough, OverviewModeLocksWithoutWithholding) {
  TestSim t;
  t.st().RouteIndicationMode = 0;
  Request(t, 1, 13, 28);
  for (const int w : {23, 24, 25, 26, 29, 50, 51}) EXPECT_EQ(t.st().SwitchRouteLock[w], 1) << w;
  EXPECT_EQ(t.st().SectionRouteLock[25], 1);
}

// A number standing in the start section goes before an announced one: section 28 gets 19849 when
// it is present, and 4711 when SectionTrainNumber is 0.
TEST(RouteWalkThrough, ClearingAnnouncesTheNumberOfTheStartSection) {
  for (const int standing : {0, 19849}) {
    TestSim t;
    Station& st = t.st();
    st.SectionTrainNumber[13] = standing;
    st.SectionAnnouncedNumber[13] = 4711;
    Request(t, 1, 13, 28);
    SettleSwitches(t);
    t.Passes(2);
    EXPECT_EQ(st.SectionAnnouncedNumber[28], standing != 0 ? standing : 4711);
  }
}

// One refused request. The setup brings the station into the state that forbids it and may be
// null; loggedAsRefused tells whether the text also reaches the log as a FOUT line.
struct Refusal {
  const char* what;
  std::function<void(TestSim&)> setup;
  int from, to;
  std::string message;
  bool loggedAsRefused;
};

// When several reasons apply, one takes precedence: a blocked signal is reported before a one-way
// row, and a flank switch before a locked route switch. Missing rows and conflicts set the message
// but are not logged as refused.
TEST(RouteRequest, RefusalsCarryTheirExactText) {
  const Refusal cases[] = {
      {"to itself", nullptr, 13, 13, "Rijweg van spoor 30 naar spoor 30 bestaat niet!", false},
      {"no row", nullptr, 1, 48, "Rijweg van spoor Ut naar spoor Ahp bestaat niet!", false},
      {"one way", nullptr, 29, 24, "Rijweg van spoor 8 naar spoor Tc kan maar in één richting.", true},
      {"already set", [](TestSim& t) { Request(t, 1, 5, 12); }, 5, 12,
       "Rijweg van spoor 52 naar spoor Tc is al ingesteld!", true},
      {"blocked from", [](TestSim& t) { t.st().SignalBlockedFrom[t.st().SectionRightSignal[13]] = 1; }, 13, 28,
       "Rijweg van spoor 30 naar spoor 9 is verhinderd!", true},
      {"blocked beats one way", [](TestSim& t) { t.st().SignalBlockedFrom[t.st().SectionLeftSignal[29]] = 1; }, 29, 24,
       "Rijweg van spoor 8 naar spoor Tc is verhinderd!", true},
      {"switch locked by another route",
       [](TestSim& t) {
         t.st().SwitchRouteLock[25] = 1;
         t.st().SwitchPosition[25] = 0;
       },
       13, 28, "Rijweg van 30 naar 9 kan niet. Conflict bij wissel 83b", false},
      {"flank switch with a train",
       [](TestSim& t) {
         // Flank group 220 wants switch 22 at 0; it lies at 1, and the train on it keeps it from
         // being thrown.
         t.st().SwitchPosition[22] = 1;
         t.st().SwitchOccupancy[22] = 1;
         t.st().SwitchRouteLock[25] = 1;  // a switch conflict too; the flank one comes first
       },
       13, 28, "Rijweg van 30 naar 9 kan niet. Conflict bij eiswissel Ot81", false},
      {"opposing signal set", [](TestSim& t) { t.st().SignalRouteState.Set(t.st().SectionLeftSignal[12], 1); }, 11, 12,
       "Rijweg van 53 naar Tc kan niet. Sein 58 is al bediend!", false},
      {"opposing route end", [](TestSim& t) { t.st().SignalRouteEndCount[t.st().SectionLeftSignal[12]] = 1; }, 11, 12,
       "Rijweg van 53 naar Tc kan niet. Rijrichting strijdig bij sein 58", false},
      // A route set the other way out of a section this route passes through.
      {"facing route in a passed section", [](TestSim& t) { Request(t, 1, 25, 13); }, 13, 28,
       "Rijweg van 30 naar 9 kan niet. Rijrichting strijdig bij sein 106", false},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    Station& st = t.st();
    if (c.setup) c.setup(t);
    st.MessageKind = 0;
    st.MessageText.clear();
    const auto positions = st.SwitchPosition;
    const auto locks = st.SwitchRouteLock;
    const int start = StartSignal(st, c.from, c.to);
    // Not always 0: in the "already set" case the start signal holds its route and must keep it.
    const int stateBefore = st.SignalRouteState[start];
    RequestRoute(*t.sim, c.from, c.to);
    EXPECT_EQ(st.MessageKind, kMessageError);
    EXPECT_EQ(st.MessageText, c.message);
    EXPECT_EQ(Logged(t, "FOUT   : GEWEIGERD! " + c.message), c.loggedAsRefused);
    EXPECT_TRUE(Logged(t, "RIJWEG : gevraagd van " + st.SectionName[c.from] + " naar " + st.SectionName[c.to]));
    // Nothing changes but the conflict mark.
    for (int w = 1; w <= kSwitchCount; ++w) {
      EXPECT_EQ(st.SwitchPosition[w], positions[w]) << w;
      EXPECT_EQ(st.SwitchRouteLock[w], locks[w]) << w;
    }
    EXPECT_EQ(st.SignalRouteState[start], stateBefore);
  }
}

// Routes from 13, 14, 15 and Tc into 28, 29 or 30, against routes from there
// back towards 25 or 26: over one track, towards each other.
TEST(RouteRequest, RoutesTowardsEachOtherAreRefusedInEitherOrder) {
  for (const int a : {13, 14, 15, 24}) {
    for (const int b : {28, 29, 30}) {
      for (const int c : {25, 26}) {
        if (FindRoute(a, b) == nullptr || FindRoute(b, c) == nullptr) continue;
        for (const bool inwardFirst : {true, false}) {
          SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b) + " and " + std::to_string(b) + " to " +
                       std::to_string(c) + (inwardFirst ? ", inward first" : ", outward first"));
          TestSim t;
          Station& st = t.st();
          // For a = 13, b = 28 and c = 25, inward first sets 13 to 28 and then asks for 28 to 25;
          // outward first swaps the two.
          const int firstFrom = inwardFirst ? a : b;
          const int firstTo = inwardFirst ? b : c;
          const int thenFrom = inwardFirst ? b : a;
          const int thenTo = inwardFirst ? c : b;
          Request(t, 1, firstFrom, firstTo);
          const int setSignal = StartSignal(st, firstFrom, firstTo);
          ASSERT_EQ(st.SignalRouteState[setSignal], 1);
          st.MessageKind = 0;
          const auto locks = st.SwitchRouteLock;
          Request(t, 1, thenFrom, thenTo);
          EXPECT_EQ(st.SignalRouteState[StartSignal(st, thenFrom, thenTo)], 0);
          for (int w = 1; w <= kSwitchCount; ++w) EXPECT_EQ(st.SwitchRouteLock[w], locks[w]) << w;
          EXPECT_EQ(st.MessageKind, kMessageError);
          const std::string cannot =
              "Rijweg van " + st.SectionName[thenFrom] + " naar " + st.SectionName[thenTo] + " kan niet.";
          // Searching backwards from position 0 tests for a prefix. The reason after it may be a
          // switch conflict instead of an opposed direction, so the full text is compared only
          // when no conflict is named.
          EXPECT_EQ(st.MessageText.rfind(cannot, 0), 0U) << st.MessageText;
          // The newly found order names the start signal of the route already set.
          if (inwardFirst && st.MessageText.find("Conflict") == std::string::npos) {
            EXPECT_EQ(st.MessageText,
                      cannot + " Rijrichting strijdig bij sein " + std::to_string(st.SignalNumber[setSignal]));
          }
          SettleSwitches(t);
          t.Passes(3);
          EXPECT_EQ(st.SignalAspect[StartSignal(st, thenFrom, thenTo)], 0);
        }
      }
    }
  }
}

// Two routes that follow each other in one direction meet in section 25 without being opposed, so
// the head-on check must let both links through.
TEST(RouteRequest, HeadOnCheckLeavesOneWayPathsAndTheSpareRecordAlone) {
  {
    TestSim t;
    Request(t, 1, 28, 13);  // 28 to 25, then 25 to 13, both leftwards
    EXPECT_EQ(t.st().SignalRouteState[StartSignal(t.st(), 28, 25)], 1);
    EXPECT_EQ(t.st().SignalRouteState[StartSignal(t.st(), 25, 13)], 1);
  }
  // 48 to 38 sends no train from the spare record 0; the opposite route may
  // still be set over its switches, both withheld.
  TestSim t;
  Station& st = t.st();
  Request(t, 1, 48, 38);
  Request(t, 1, 38, 48);
  EXPECT_EQ(st.SignalRouteState[0], 1);
  EXPECT_EQ(st.SignalRouteState[StartSignal(st, 38, 48)], 1);
  int sharedWithheld = 0;
  // Each withheld route adds 101, so 202 marks a switch locked by both routes at once.
  for (int w = 1; w <= kSwitchCount; ++w) sharedWithheld += st.SwitchRouteLock[w] == 202 ? 1 : 0;
  EXPECT_GT(sharedWithheld, 0);
}

// Switch 25 is locked at 0 and the route needs it at 1. Switches 23 and 24 come earlier in the
// route, yet 25 alone is marked.
TEST(RouteRequest, ConflictMarksTheRefusedSwitchOnly) {
  TestSim t;
  Station& st = t.st();
  st.SwitchRouteLock[25] = 1;
  RequestRoute(*t.sim, 13, 28);
  for (int w = 1; w <= kSwitchCount; ++w) EXPECT_EQ(st.SwitchConflictMark[w], w == 25 ? 1 : 0) << w;
}

// The path from 7 to 34 runs over 15 and 32, which gives three links. Each is logged as asked, but
// the refusal of the first leaves a message that keeps the others from being set and is not
// overwritten by them.
TEST(RouteRequest, PendingMessageStopsLaterLinksOfAPath) {
  TestSim t;
  Station& st = t.st();
  // The first link, 7 to 15, starts at a blocked signal.
  st.SignalBlockedFrom[st.SectionRightSignal[7]] = 1;
  RequestPath(*t.sim, 7, 34);
  EXPECT_TRUE(Logged(t, "RIJWEG : gevraagd van C naar 28"));
  EXPECT_TRUE(Logged(t, "RIJWEG : gevraagd van 28 naar 6a"));
  EXPECT_TRUE(Logged(t, "RIJWEG : gevraagd van 6a naar 6b"));
  for (const std::string& e : LogEvents(t)) EXPECT_EQ(e.find("ingesteld"), std::string::npos) << e;
  EXPECT_EQ(st.MessageText, "Rijweg van spoor C naar spoor 28 is verhinderd!");
}

// For a request from the plan, the train standing at the start matters: with 12345 in section 13
// the route is not set.
TEST(RouteRequest, PlanRequestForAnotherTrainIsHeldBack) {
  TestSim t;
  Station& st = t.st();
  st.PlanRequest = 1;
  st.PlanRequestLine = 1;
  st.SectionTrainNumber[13] = 12345;
  RequestRoute(*t.sim, 13, 28);
  EXPECT_EQ(st.MessageText, "test voor plok");
  EXPECT_EQ(st.SignalRouteState[kSignal84], 0);
}

// The value of when is the number of different sections clicked before the mode is chosen. With
// the mode known, the second click requests the route at once; without it, RouteRequestReady keeps
// the pair until a pass finds a mode.
TEST(HandleRouteClick, ModeKeyBeforeBetweenOrAfterTheClicks) {
  for (const int when : {0, 1, 2}) {
    SCOPED_TRACE(when);
    TestSim t;
    Station& st = t.st();
    if (when == 0) st.RouteMode = 1;
    st.ClickedSection = 13;
    HandleRouteClick(*t.sim);
    EXPECT_EQ(st.FirstSection, 13);
    EXPECT_EQ(st.ClickedSection, 0);
    if (when == 1) st.RouteMode = 1;
    st.ClickedSection = 13;  // the first section again is ignored
    HandleRouteClick(*t.sim);
    EXPECT_EQ(st.SecondSection, 0);
    st.ClickedSection = 28;
    HandleRouteClick(*t.sim);
    if (when == 2) {
      EXPECT_EQ(st.RouteRequestReady, 1);
      EXPECT_EQ(st.SignalRouteState[kSignal84], 0);
      st.RouteMode = 1;
      t.Passes(1);  // the loop makes the request in the next pass
    }
    EXPECT_EQ(st.SignalRouteState[kSignal84], 1);
    EXPECT_EQ(st.RouteRequestReady, 0);
    EXPECT_EQ(st.FirstSection, 0);
    EXPECT_EQ(st.SecondSection, 0);
  }
}

// With RepairState 2 the clicks bring a warning in place of the route, and the chosen section and
// mode are dropped too, so nothing is left to carry out later.
TEST(HandleRouteClick, RepairRefusesEveryRequest) {
  TestSim t;
  Station& st = t.st();
  st.RepairState = 2;
  Request(t, 1, 13, 28);
  EXPECT_EQ(st.NoticeText, "PAS OP: Afdeling Sturing werkt aan de beveiliging!");
  EXPECT_EQ(st.NoticeMode, kNoticeWarning);
  EXPECT_EQ(st.SignalRouteState[kSignal84], 0);
  EXPECT_EQ(st.FirstSection, 0);
  EXPECT_EQ(st.RouteMode, 0);
}

// Mode 2 marks the start signal, and the request flag is back at 0 afterwards, so it does not
// carry over to the next route.
TEST(HandleRouteClick, OccupiedEntryRequestMarksTheRoute) {
  TestSim t;
  Request(t, 2, 13, 28);
  EXPECT_EQ(t.st().SignalOccupiedEntry[kSignal84], 1);
  EXPECT_EQ(t.st().OccupiedEntryRequest, 0);
}

}  // namespace
}  // namespace zolmer
