/*
 * Checks that inserting, removing and copying plan lines moves a number field and a text field
 * together and leaves the train number at index 0 alone.
 */
#include "plan/plan_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace zolmer {
namespace {

TEST(PlanTable, InsertAndRemoveShiftEveryField) {
  auto st = std::make_unique<Station>();
  for (int i = 1; i <= kPlanLineCount; ++i) {
    st->PlanTrainNumber[i] = 1000 + i;
    st->PlanComposition[i] = std::to_string(i);
  }
  InsertPlanLine(*st, 3);
  EXPECT_EQ(st->PlanTrainNumber[2], 1002);
  EXPECT_EQ(st->PlanTrainNumber[3], 0);
  EXPECT_EQ(st->PlanComposition[3], "");
  EXPECT_EQ(st->PlanTrainNumber[4], 1003);
  EXPECT_EQ(st->PlanComposition[4], "3");
  EXPECT_EQ(st->PlanTrainNumber[100], 1099);  // 1100 is lost
  RemovePlanLine(*st, 3);
  EXPECT_EQ(st->PlanTrainNumber[3], 1003);
  EXPECT_EQ(st->PlanTrainNumber[99], 1099);
  EXPECT_EQ(st->PlanTrainNumber[100], 0);
  EXPECT_EQ(st->PlanTrainNumber[0], 0);

  for (int i = 1; i <= kCompletedLineCount; ++i) st->CompletedLines.PlanTrainNumber[i] = i;
  InsertCompletedLine(*st, 1);
  EXPECT_EQ(st->CompletedLines.PlanTrainNumber[1], 0);
  EXPECT_EQ(st->CompletedLines.PlanTrainNumber[6], 5);
  CopyPlanToCompleted(*st, 4, 1);
  EXPECT_EQ(st->CompletedLines.PlanTrainNumber[1], 1004);
  EXPECT_EQ(st->CompletedLines.PlanComposition[1], "4");
  EXPECT_EQ(st->CompletedLines.PlanTrainNumber[0], 0);
}

}  // namespace
}  // namespace zolmer
