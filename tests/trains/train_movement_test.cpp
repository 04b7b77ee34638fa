#include "trains/train_movement.h"

#include <gtest/gtest.h>

#include <map>

#include "interlocking/interlocking_fixture.h"

namespace zolmer {
namespace {

using testing::LogEvents;
using testing::Request;
using testing::SettleSwitches;
using testing::TestSim;

// A route from section 13 over switches 23, 24 and 25 to section 28, set by
// hand at signal 84 so that the times can be read off exactly.
struct HandRoute {
  explicit HandRoute(TestSim& t, int length, int speed, const std::string& elements = "230241251") : st(t.st()) {
    st.SectionOccupancy[13] = 1;
    st.SectionTrainNumber[13] = 4321;
    st.SectionTrainLength[13] = length;
    st.SectionTrainSpeed[13] = speed;
    st.SignalRouteFrom[kSignal] = 13;
    st.SignalRouteTo[kSignal] = 28;
    st.SignalRouteState.Set(kSignal, 1);
    st.SignalAspect.Set(kSignal, 1);
    st.SignalRouteElements[kSignal] = elements;
  }
  static constexpr int kSignal = 30;
  Station& st;
};

TEST(DepartTrains, SixUnitsOverThreeSwitches) {
  TestSim t;
  HandRoute r(t, 6, 140);
  const Millis T = t.io->Clock();
  DepartTrains(*t.sim);
  const Station& st = t.st();
  EXPECT_EQ(st.SwitchEnterDue[23], T + 6000);
  EXPECT_EQ(st.SwitchLeaveDue[23], T + 36000);
  EXPECT_EQ(st.SectionLeaveDue[13], T + 36000);
  EXPECT_EQ(st.SwitchEnterDue[24], T + 11000);
  EXPECT_EQ(st.SwitchLeaveDue[24], T + 41000);
  EXPECT_EQ(st.SwitchEnterDue[25], T + 16000);
  EXPECT_EQ(st.SwitchLeaveDue[25], T + 46000);
  EXPECT_EQ(st.SectionEnterDue[28], T + 21000);
  EXPECT_EQ(st.SectionLeaveDue[28], 0);
  EXPECT_EQ(st.SignalRouteState[HandRoute::kSignal], 2);
  EXPECT_EQ(st.SignalRouteElements[HandRoute::kSignal], "");
  EXPECT_EQ(st.SectionAnnouncedNumber[13], 0);
}

TEST(DepartTrains, SpeedAndLengthScaleTheTimes) {
  struct Case {
    int length, speed;
    Millis element;
    int lengthAfter;
  };
  const Case cases[] = {{2, 100, 7000, 2}, {2, 0, 5000, 2}, {0, 140, 5000, 2}, {4, 80, 8750, 4}, {3, 130, 5385, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    TestSim t;
    HandRoute r(t, c.length, c.speed);
    const Millis T = t.io->Clock();
    DepartTrains(*t.sim);
    EXPECT_EQ(t.st().SwitchEnterDue[23], T + 1000 + c.element);
    EXPECT_EQ(t.st().SwitchLeaveDue[23], T + 1000 + c.element * (1 + c.lengthAfter));
    EXPECT_EQ(t.st().SectionEnterDue[28], T + 1000 + 4 * c.element);
    EXPECT_EQ(t.st().SectionTrainLength[13], c.lengthAfter);
  }
}

TEST(DepartTrains, WhatKeepsATrainStanding) {
  struct Case {
    const char* what;
    int hold;  // departure hold against 15:00
    const char* elements;
    int aspect;
    bool starts;
  };
  const Case cases[] = {{"free to go", 0, "230241251", 1, true},
                        {"hold ahead", 1501, "230241251", 1, false},
                        {"hold reached", 1500, "230241251", 1, true},
                        {"no elements", 0, "", 1, false},
                        {"signal at stop", 0, "230241251", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    HandRoute r(t, 2, 140, c.elements);
    t.st().SectionDepartureTime[13] = c.hold;
    t.st().SignalAspect.Set(HandRoute::kSignal, c.aspect);
    DepartTrains(*t.sim);
    EXPECT_EQ(t.st().SignalRouteState[HandRoute::kSignal], c.starts ? 2 : 1);
  }
}

TEST(DepartTrains, OneOfTwoUnitsLeavesTheOtherStays) {
  for (const int units : {1, 2}) {
    TestSim t;
    HandRoute r(t, 2, 140);
    Station& st = t.st();
    st.SectionOccupancy[13] = units;
    const int left = st.SectionLeftSignal[13];
    st.SignalRouteElements[left] = "230";  // a route waiting the other way
    DepartTrains(*t.sim);
    EXPECT_EQ(st.SignalRouteState[HandRoute::kSignal], 2);
    EXPECT_EQ(st.SignalRouteElements[left], units == 1 ? "" : "230") << units;
  }
}

TEST(ApplyDueTimes, OccupancyRisesAndFallsAndLocksAreConsumed) {
  TestSim t;
  Station& st = t.st();
  t.Passes(1);  // the first arrivals enter, with their bells
  const Millis now = t.io->Clock();
  st.SectionEnterDue.Set(28, now + 5);
  st.SectionRouteLock[28] = 1;
  st.SignalRouteEndCount[st.SectionRightSignal[28]] = 1;
  st.SwitchEnterDue.Set(24, now + 5);
  st.SwitchRouteLock[24] = 1;
  st.SwitchLeaveDue.Set(24, now + 20);
  st.SectionTrainNumber[13] = 99;
  st.SectionOccupancy[13] = 1;
  st.SectionLeaveDue.Set(13, now + 20);
  t.Passes(6);
  EXPECT_EQ(st.SectionOccupancy[28], 1);
  EXPECT_EQ(st.SectionRouteLock[28], 0);
  EXPECT_EQ(st.SignalRouteEndCount[st.SectionRightSignal[28]], 0);
  EXPECT_EQ(st.SectionEnterDue[28], 0);
  EXPECT_EQ(st.SwitchOccupancy[24], 1);
  EXPECT_EQ(st.SwitchRouteLock[24], 0);
  EXPECT_EQ(st.SwitchEnterDue[24], -1);
  t.Passes(15);
  EXPECT_EQ(st.SwitchOccupancy[24], 0);
  EXPECT_EQ(st.SwitchLeaveDue[24], -1);
  EXPECT_EQ(st.SectionOccupancy[13], 0);
  EXPECT_EQ(st.SectionTrainNumber[13], 0);
}

TEST(EdgeTraffic, AnnouncedArrivalsEnterOnceAtTheirEntry) {
  TestSim t;
  Station& st = t.st();
  // Plan line 1: 19849 from C (7), due 14:47: it enters at the first pass.
  t.Passes(1);
  EXPECT_EQ(st.PlanAction[1], 0);
  EXPECT_EQ(st.PlanTrainEntered[1], 1);
  EXPECT_EQ(st.SectionTrainNumber[2], 19849);
  EXPECT_EQ(st.SectionOccupancy[2], 1);
  EXPECT_EQ(st.SectionTrainLength[2], 4);
  EXPECT_EQ(st.SignalRouteEndCount[4], 1);
  // Line 3 (3349, also from C) waits while the entry box is taken.
  EXPECT_EQ(st.PlanAction[3], 4);
  // From E (45): line 2 (146) enters at Ahp (43); line 5 (50602) waits for it.
  EXPECT_EQ(st.SectionTrainNumber[43], 146);
  EXPECT_EQ(st.PlanAction[5], 4);
  // A route locked over the entry holds the next arrival back.
  t.Passes(40000);
  EXPECT_EQ(st.SectionTrainNumber[7], 19849);
}

TEST(EdgeTraffic, DepotLocomotiveAdmittedOnlyForANewNumber) {
  TestSim t;
  Station& st = t.st();
  st.PlanTrainNumber[95] = 800001;
  st.PlanFrom[95] = 24;
  st.PlanStartTime[95] = 1400;
  t.Passes(1);
  EXPECT_EQ(st.SectionTrainNumber[24], 800001);
  EXPECT_EQ(st.LastDepotNumber24, 800001);
  EXPECT_EQ(st.PlanTrainNumber[95], 800001);  // the line stays
  st.SectionOccupancy[24] = 0;
  st.SectionTrainNumber[24] = 0;
  t.Passes(1);
  EXPECT_EQ(st.SectionOccupancy[24], 0);  // the same number is not admitted twice in a row
  st.PlanTrainNumber[95] = 800002;
  t.Passes(1);
  EXPECT_EQ(st.SectionTrainNumber[24], 800002);
}

TEST(EdgeTraffic, OpenLineRuns) {
  TestSim t;
  Station& st = t.st();
  for (int i = 1; i <= kPlanLineCount; ++i) st.PlanAction[i] = 0;  // no arrivals in the way
  // Exit run 1 waits while switch 1 is occupied.
  st.SectionOccupancy[9] = 1;
  st.SectionTrainNumber[9] = 3648;
  st.SwitchOccupancy[1] = 1;
  t.Passes(1);
  EXPECT_EQ(st.SectionEnterDue[3], 0);
  st.SwitchOccupancy[1] = 0;
  t.Passes(1);
  const Millis now = t.io->Clock();
  EXPECT_EQ(st.SectionEnterDue[3], now + 10000);
  EXPECT_GE(st.SectionLeaveDue[9], now + 15000);
  EXPECT_LT(st.SectionLeaveDue[9], now + 25000);
  EXPECT_EQ(st.SectionTrainNumber[3], 3648);
  // Run 7 hands the number to box E ahead of the train.
  st.SectionOccupancy[43] = 1;
  st.SectionTrainNumber[43] = 146;
  t.Passes(1);
  EXPECT_EQ(st.SectionTrainNumber[44], 146);
  EXPECT_EQ(st.SectionTrainNumber[45], 146);
  EXPECT_EQ(st.SectionLeaveDue[43], st.SectionEnterDue[44] + 500);
  EXPECT_EQ(st.SectionOccupancy[44], 0);  // no chaining into run 8 in the same pass
  EXPECT_EQ(st.SectionEnterDue[45], 0);
}

TEST(TrainRun, TheRoadFromThirteenToTwentyEight) {
  TestSim t;
  Station& st = t.st();
  st.SectionOccupancy[13] = 1;
  st.SectionTrainNumber[13] = 19849;
  st.SectionTrainLength[13] = 2;
  st.SectionTrainSpeed[13] = 140;
  Request(t, 1, 13, 28);
  for (int i = 0; i < 60000; ++i) t.Passes(1);
  std::vector<std::string> road;
  for (const std::string& e : LogEvents(t)) {
    if (e.find("RIJWEG") == 0 || e.find("SEIN") == 0 || e.find("TREIN") == 0) road.push_back(e);
  }
  const std::vector<std::string> expected = {
      "RIJWEG : gevraagd van 30 naar 9",
      "RIJWEG : ingesteld van 30 naar 9",
      "SEIN   : nummer: 84 kwam uit de stand stop.",
      "SEIN   : nummer: 84 werd rood.",
      "TREIN  : nummer 19849 ging van spoor 30 naar 9",
  };
  EXPECT_EQ(road, expected);
  // Their times: the request at once, the signal after the throw of 3 to 6 s,
  // the drop 6 s later when the head reaches the first switch (1 s to start,
  // one element of 5 s), the number handed on in that same pass.
  std::map<std::string, int> at;
  const std::string log = t.Log();
  for (const std::string& event : expected) {
    const std::size_t pos = log.find("; " + event);
    ASSERT_NE(pos, std::string::npos) << event;
    const std::string stamp = log.substr(pos - 8, 8);
    at[event] =
        std::stoi(stamp.substr(0, 2)) * 3600 + std::stoi(stamp.substr(3, 2)) * 60 + std::stoi(stamp.substr(6, 2));
  }
  const int start = 15 * 3600;
  EXPECT_EQ(at[expected[0]], start);
  EXPECT_EQ(at[expected[1]], start);
  EXPECT_GE(at[expected[2]] - start, 3);
  EXPECT_LE(at[expected[2]] - start, 7);
  EXPECT_NEAR(at[expected[3]] - at[expected[2]], 6, 1);
  EXPECT_EQ(at[expected[4]], at[expected[3]]);
  EXPECT_EQ(st.SectionTrainNumber[28], 19849);
  EXPECT_EQ(st.SectionOccupancy[28], 1);
  EXPECT_EQ(st.SectionOccupancy[13], 0);
  EXPECT_EQ(st.SectionTrainNumber[13], 0);
  EXPECT_EQ(st.SectionOccupancy[25], 0);
  for (const int w : {23, 24, 25, 26, 29, 50, 51}) {
    EXPECT_EQ(st.SwitchRouteLock[w], 0) << w;
    EXPECT_EQ(st.SwitchOccupancy[w], 0) << w;
  }
  EXPECT_EQ(st.SectionRouteLock[28], 0);
  EXPECT_EQ(st.SectionRouteLock[25], 0);
  EXPECT_EQ(st.SignalRouteState[30], 0);
  EXPECT_EQ(st.SignalRouteEndCount[st.SectionRightSignal[28]], 0);
}

}  // namespace
}  // namespace zolmer
