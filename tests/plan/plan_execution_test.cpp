/*
 * Checks what a right click on the process plan does: a plan line sets the routes for its train
 * and moves to the completed lines, or stays in the plan with a message, and a completed line can
 * go back into the plan. The line or slot is made active before the click, since without an active
 * line the click changes nothing. ExecutionSim sets up a plan of two lines, and its Execute calls
 * ExecutePlanLine directly, so a test can read the message state before a frame pass hands it on.
 */
#include "plan/plan_execution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/message_line.h"
#include "display/palette.h"
#include "interlocking/route_request.h"
#include "interlocking/route_tables.h"
#include "model/event_log.h"
#include "plan/plan_fixture.h"
#include "support/screen_text.h"

namespace zolmer {
namespace {

using testing::CompletedSlotY;
using testing::LineSpec;
using testing::NumberField;
using testing::PlanSim;
using testing::SetCompleted;
using testing::SetLine;
using testing::ShowsTextAt;
using testing::VisibleLineY;

// Train 6255 stands in section 36 ("4") from the start; its departure runs
// over one intermediate section to section 9 ("B").
constexpr int kTrain = 6255;
constexpr int kFrom = 36;
constexpr int kTo = 9;
// Fields in the order of LineSpec: a departure, planned time 15:06, start 15:05. Clock times are
// whole numbers, hour times 100 plus minutes.
constexpr LineSpec kDeparture{kTrain, 1, 1506, 1505, kFrom, kTo};

// The lines go in after PlanSim has cleared and drawn the plan. They stand in order of start, 1505
// and 1511, which the test for putting a line back relies on.
struct ExecutionSim : PlanSim {
  ExecutionSim() : PlanSim(true) {
    SetLine(st(), 1, kDeparture);
    SetLine(st(), 2, {3648, 1, 1512, 1511, 38, 46});
    const std::vector<int>* path = FindTrainPath(kFrom, kTo);
    // Only a path with exactly one intermediate section is usable here. Otherwise via stays 0, and
    // the tests that need it stop at their ASSERT before using it as a section.
    via = path != nullptr && path->size() == 1 ? path->front() : 0;
  }
  // The right button pressed on the first plan row, served directly.
  void Execute(int y = VisibleLineY(1), int x = 100) {
    io->SetMouse(x, y, 2);
    ExecutePlanLine(*sim);
    // Let go again, so that later passes do not find the button still held.
    io->SetMouse(x, y, 0);
  }
  int via = 0;
};

TEST(ExecutePlanLine, ACompleteLineMovesToTheCompletedLines) {
  ExecutionSim t;
  Station& st = t.st();
  ASSERT_NE(t.via, 0);
  // The slots are all filled so that the new entry has to push one out: 101 moves from slot 1 to
  // 2, 105 ends in slot 6, and the last one drops off.
  for (int s = 1; s <= kCompletedLineCount; ++s) SetCompleted(st, s, {100 + s, 3, 1450, 1449, 17, 29});
  t.LeftAt(100, VisibleLineY(1));
  ASSERT_EQ(st.ActivePlanLine, 1);
  t.RightAt(100, VisibleLineY(1));

  EXPECT_NE(t.Log().find("PROCPLN: trein 6255 van 4 naar B\r\n"), std::string::npos) << t.Log();
  EXPECT_GT(st.SignalRouteState[StartSignal(st, kFrom, t.via)], 0);
  EXPECT_GT(st.SignalRouteState[StartSignal(st, t.via, kTo)], 0);
  const Station::Completed& done = st.CompletedLines;
  EXPECT_EQ(done.PlanTrainNumber[1], kTrain);
  EXPECT_EQ(done.PlanFrom[1], kFrom);
  EXPECT_EQ(done.PlanTo[1], kTo);
  EXPECT_EQ(done.PlanTime[1], 1506);
  EXPECT_EQ(done.PlanComposition[1], "1x T2      ");
  EXPECT_EQ(done.PlanTrainNumber[2], 101);
  EXPECT_EQ(done.PlanTrainNumber[6], 105);
  EXPECT_EQ(st.PlanTrainNumber[1], 3648);
  EXPECT_EQ(st.PlanTrainNumber[2], 0);
  EXPECT_EQ(st.ActivePlanLine, 0);
  EXPECT_EQ(st.LastRouteEnd, 0);
  EXPECT_EQ(st.MessageKind, 0);
  EXPECT_TRUE(ShowsTextAt(t.io->screen, 39, 2, ColourGreen, ColourBlack, NumberField(kTrain) + "V 15:06"));
  EXPECT_TRUE(ShowsTextAt(t.io->screen, 34, 2, ColourGreen, ColourBlack, NumberField(105)));
  EXPECT_TRUE(ShowsTextAt(t.io->screen, 41, 2, ColourWhite, ColourBlack, NumberField(3648)));
}

TEST(ExecutePlanLine, ABlockedSecondRouteMovesTheFromSectionOn) {
  ExecutionSim t;
  Station& st = t.st();
  ASSERT_NE(t.via, 0);
  const int blocked = StartSignal(st, t.via, kTo);
  // Only the second leg is refused. The first is set, so the line stays in the plan with its
  // from-section moved on to via, and it has to be activated again.
  st.SignalBlockedFrom[blocked] = 1;
  st.ActivePlanLine = 1;
  t.Execute();
  EXPECT_EQ(st.PlanTrainNumber[1], kTrain);
  EXPECT_EQ(st.PlanFrom[1], t.via);
  EXPECT_EQ(st.MessageKind, kMessagePlanChange);
  EXPECT_EQ(st.MessageText, "Trein 6255 moet nog verder naar B");
  EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], 0);
  EXPECT_EQ(st.ActivePlanLine, 0);

  // Once the first route's signal has announced the train ahead, the next
  // right click goes on from there.
  st.SignalBlockedFrom[blocked] = 0;
  st.SectionDepartureTime[kFrom] = 1530;  // the train itself stays put meanwhile
  t.Passes(8000);
  ASSERT_EQ(st.SectionAnnouncedNumber[t.via], kTrain);
  // The train is announced in via but does not stand there, so the second click rests on the
  // announcement alone.
  ASSERT_NE(st.SectionTrainNumber[t.via], kTrain);
  st.ActivePlanLine = 1;
  t.Execute();
  EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], kTrain);
  EXPECT_EQ(st.CompletedLines.PlanFrom[1], t.via);
  EXPECT_NE(t.Log().find("PROCPLN: trein 6255 van " + st.SectionName[t.via] + " naar B\r\n"), std::string::npos);
}

TEST(ExecutePlanLine, RefusalsBecomeThePlansOwnWarning) {
  struct Case {
    const char* what;
    bool blockFirstRoute;
    int standing;  // the number in the from-section; the plan's train is announced there
  };
  const Case cases[] = {
      {"first route blocked", true, kTrain},
      {"another train in the from-section", false, 4711},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecutionSim t;
    Station& st = t.st();
    ASSERT_NE(t.via, 0);
    if (c.blockFirstRoute) st.SignalBlockedFrom[StartSignal(st, kFrom, t.via)] = 1;
    // In the second case 4711 stands in the section where 6255 is announced; the number standing
    // there wins over the announcement. With number 0 the announcement is enough, as the next test
    // shows.
    st.SectionTrainNumber[kFrom] = c.standing;
    st.SectionAnnouncedNumber[kFrom] = kTrain;
    st.ActivePlanLine = 1;
    t.Execute();
    EXPECT_NE(t.Log().find("PROCPLN: trein 6255 van 4 naar B"), std::string::npos);
    EXPECT_EQ(st.MessageKind, kMessageWarning);
    EXPECT_EQ(st.MessageText, kPlanLineNotPossible);
    EXPECT_EQ(st.PlanFrom[1], kFrom);
    EXPECT_EQ(st.SignalRouteState[StartSignal(st, kFrom, t.via)], 0);
    EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], 0);
    // The refusal first sits in MessageKind and MessageText; the passes bring it to the log.
    t.Passes(3);
    EXPECT_NE(t.Log().find("FOUT   : LET OP: Deze procesplanregel is (nog) niet mogelijk!"), std::string::npos);
    EXPECT_EQ(t.Log().find("test voor plok"), std::string::npos);
  }
}

TEST(ExecutePlanLine, AnAnnouncedTrainCountsAsStandingThere) {
  ExecutionSim t;
  Station& st = t.st();
  st.SectionTrainNumber[kFrom] = 0;
  st.SectionAnnouncedNumber[kFrom] = kTrain;
  st.ActivePlanLine = 1;
  t.Execute();
  EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], kTrain);
  EXPECT_EQ(st.MessageKind, 0);
}

TEST(ExecutePlanLine, ATrainElsewhereIsReportedAtOnce) {
  // The first section holding the number is named; 0: nowhere on the layout.
  for (const int standsIn : {20, 0}) {
    SCOPED_TRACE(standsIn);
    ExecutionSim t;
    Station& st = t.st();
    st.SectionTrainNumber[kFrom] = 0;
    if (standsIn > 0) {
      // Sections 20 and 40 both hold the number, so naming 20 shows that the lower section wins.
      st.SectionTrainNumber[standsIn] = kTrain;
      st.SectionTrainNumber[40] = kTrain;
    }
    const std::string notice = "Trein 6255 staat niet op spoor 4" +
                               (standsIn > 0 ? " maar op spoor " + st.SectionName[standsIn] : std::string()) + "!";
    st.ActivePlanLine = 1;
    const int tones = t.io->TonesPlayed();
    t.Execute();
    EXPECT_EQ(st.NoticeMode, 0);
    EXPECT_EQ(t.io->TonesPlayed() - tones, 2);
    EXPECT_EQ(t.io->LastToneFrequency(), 2000);
    EXPECT_NE(t.Log().find("Bericht: " + notice + "\r\n"), std::string::npos) << t.Log();
    EXPECT_TRUE(testing::ShowsText(t.io->screen, 63, 241, ColourYellow, ColourGrey, notice));
    // This check comes before the attempt is logged, whereas a refused route does leave a PROCPLN
    // entry.
    EXPECT_EQ(t.Log().find("PROCPLN"), std::string::npos);
    EXPECT_EQ(st.PlanTrainNumber[1], kTrain);
  }
}

TEST(ExecutePlanLine, ClicksThatDoNothing) {
  struct Case {
    const char* what;
    int x, y, tab, page, repair, active;
    bool beep;
  };
  const Case cases[] = {
      {"no active line", 100, VisibleLineY(1), 1, 0, 0, 0, false},
      {"in the button panel", 484, VisibleLineY(1), 1, 0, 0, 1, false},
      {"another tab", 100, VisibleLineY(1), 3, 0, 0, 1, false},
      {"repair running", 100, VisibleLineY(1), 1, 0, 1, 1, false},
      {"line-edit page", 100, VisibleLineY(1), 1, 1, 0, 1, true},
      {"on the layout", 100, 100, 1, 0, 0, 1, false},
      {"row below the last line", 100, VisibleLineY(3), 1, 0, 0, 1, false},
      {"empty completed slot", 100, CompletedSlotY(1), 1, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecutionSim t;
    Station& st = t.st();
    st.ActiveTab = c.tab;
    st.PlanPage = c.page;
    st.RepairState = c.repair;
    st.ActivePlanLine = c.active;
    const int tones = t.io->TonesPlayed();
    t.Execute(c.y, c.x);
    EXPECT_EQ(t.io->TonesPlayed() - tones, c.beep ? 1 : 0);
    EXPECT_EQ(st.PlanTrainNumber[1], kTrain);
    EXPECT_EQ(st.PlanTrainNumber[2], 3648);
    EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], 0);
    EXPECT_EQ(st.LastRouteEnd, 0);
    EXPECT_EQ(t.Log().find("PROCPLN"), std::string::npos);
    EXPECT_EQ(st.MessageKind, 0);
    EXPECT_EQ(st.NoticeMode, 0);
  }
}

TEST(ExecutePlanLine, ACompletedLineGoesBackBeforeTheFirstLaterStart) {
  struct Case {
    int start;
    int expectedLine;  // 0: stays completed
  };
  const Case cases[] = {{1508, 2}, {1505, 2}, {1504, 1}, {1511, 0}, {1530, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ExecutionSim t;  // plan starts 1505 and 1511
    Station& st = t.st();
    // Slots 1 and 3 are filled as neighbours: once slot 2 leaves, 333 must move from 3 to 2 while
    // 111 stays.
    SetCompleted(st, 1, {111, 3, 1450, 1449, 17, 29});
    SetCompleted(st, 2, {4711, 0, 1459, c.start, 45, 29});
    SetCompleted(st, 3, {333, 3, 1450, 1449, 17, 29});
    st.ActiveCompletedSlot = 2;
    t.Execute(CompletedSlotY(2));
    const Station::Completed& done = st.CompletedLines;
    if (c.expectedLine == 0) {
      EXPECT_EQ(done.PlanTrainNumber[2], 4711);
      EXPECT_EQ(st.PlanTrainNumber[3], 0);
      // The checks below use expectedLine as an index, which 0 is not.
      continue;
    }
    EXPECT_EQ(st.PlanTrainNumber[c.expectedLine], 4711);
    EXPECT_EQ(st.PlanStartTime[c.expectedLine], c.start);
    EXPECT_EQ(st.PlanFrom[c.expectedLine], 45);
    EXPECT_EQ(st.PlanTime[c.expectedLine], 1459);
    EXPECT_EQ(st.PlanTrainNumber[3], 3648);
    EXPECT_EQ(st.PlanTrainNumber[c.expectedLine == 1 ? 2 : 1], kTrain);
    EXPECT_EQ(done.PlanTrainNumber[1], 111);
    EXPECT_EQ(done.PlanTrainNumber[2], 333);
    EXPECT_EQ(done.PlanTrainNumber[3], 0);
    EXPECT_EQ(st.ActiveCompletedSlot, 0);
  }
}

}  // namespace
}  // namespace zolmer
