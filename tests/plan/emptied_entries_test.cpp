// An entry emptied at the end of the plan or of the completed lines loses
// every field, as its removal would clear it, so no stale delay, start time
// or section stays behind an empty train number.
#include <gtest/gtest.h>

#include "plan/plan_execution.h"
#include "plan/process_plan.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

// Every line of the timetable deleted and drawn away.
void EmptyPlan(TestSim& t) {
  Station& st = t.st();
  for (int i = 1; i <= kPlanLineCount; ++i) st.PlanTrainNumber[i] = 0;
  for (int s = 1; s <= kCompletedLineCount; ++s) st.CompletedLines.PlanTrainNumber[s] = 0;
  st.ActiveTab = 1;
  DrawPlanTab(*t.sim);
}

TEST(EmptiedEntries, TheLastFilledEntryLosesEveryFieldWhenEmptied) {
  TestSim t;
  Station& st = t.st();
  EmptyPlan(t);
  st.PlanTrainNumber[1] = 146;
  st.PlanStartTime[1] = 1500;
  st.PlanTrainNumber[2] = 147;
  st.PlanStartTime[2] = 1600;
  st.PlanFrom[2] = 25;
  st.PlanTo[2] = 6;
  st.PlanDelay[2] = 7;
  st.PlanComposition[2] = "Eurocity   ";
  st.CompletedLines.PlanTrainNumber[1] = 148;
  st.CompletedLines.PlanDelay[1] = 12;
  st.CompletedLines.PlanStartTime[1] = 1447;
  // Completed or deleted: the train number goes to 0, the rest stays until the draw.
  st.PlanTrainNumber[2] = 0;
  st.CompletedLines.PlanTrainNumber[1] = 0;
  st.ActiveTab = 1;
  DrawPlanTab(*t.sim);
  EXPECT_EQ(st.PlanTrainNumber[1], 146);
  EXPECT_EQ(st.PlanStartTime[1], 1500);
  EXPECT_EQ(st.PlanStartTime[2], 0);
  EXPECT_EQ(st.PlanFrom[2], 0);
  EXPECT_EQ(st.PlanTo[2], 0);
  EXPECT_EQ(st.PlanDelay[2], 0);
  EXPECT_EQ(st.PlanComposition[2], "");
  EXPECT_EQ(st.CompletedLines.PlanDelay[1], 0);
  EXPECT_EQ(st.CompletedLines.PlanStartTime[1], 0);
}

// The completed line starts at 15:30; the only later start time belonged to
// a line that has been carried out since, so there is no place to put it.
TEST(EmptiedEntries, ACompletedLineIsNotRestoredBeforeAnEmptiedLine) {
  TestSim t;
  Station& st = t.st();
  EmptyPlan(t);
  st.PlanTrainNumber[1] = 146;
  st.PlanStartTime[1] = 1500;
  st.PlanTrainNumber[2] = 147;
  st.PlanStartTime[2] = 1600;
  st.CompletedLines.PlanTrainNumber[1] = 148;
  st.CompletedLines.PlanStartTime[1] = 1530;
  st.PlanTrainNumber[2] = 0;
  st.ActiveTab = 1;
  DrawPlanTab(*t.sim);
  // A right click on the completed line in slot 1 (the fifth row).
  st.ActiveCompletedSlot = 1;
  t.io->SetMouse(100, 8 * 5 + 266, 2);
  ExecutePlanLine(*t.sim);
  EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], 148);
  EXPECT_EQ(st.PlanTrainNumber[1], 146);
  EXPECT_EQ(st.PlanTrainNumber[2], 0);
}

}  // namespace
}  // namespace zolmer
