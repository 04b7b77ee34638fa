/*
 * Checks the plan that a fresh TestSim carries in its Station and the lookup from composition type
 * to label and length. The plan is a set of parallel arrays counted from 1, so one index describes
 * the same line in all of them.
 */
#include "model/timetable.h"

#include <gtest/gtest.h>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

TEST(Timetable, LoadsNinetyRowsInOrder) {
  TestSim t;
  const Station& st = t.st();
  EXPECT_EQ(st.PlanTrainNumber[1], 19849);
  EXPECT_EQ(st.PlanAction[1], 4);
  EXPECT_EQ(st.PlanTime[1], 1448);
  EXPECT_EQ(st.PlanStartTime[1], 1447);
  EXPECT_EQ(st.PlanFrom[1], 7);
  EXPECT_EQ(st.PlanTo[1], 30);
  EXPECT_EQ(st.PlanComposition[1], "2x T2      ");
  EXPECT_EQ(st.PlanTrainLength[1], 4);
  EXPECT_EQ(st.PlanSpeed[1], 140);
  EXPECT_EQ(st.PlanDelay[1], 0);
  EXPECT_EQ(st.PlanTrainEntered[1], 0);

  // The last row, and nothing after it.
  EXPECT_EQ(st.PlanTrainNumber[90], 32109);
  EXPECT_EQ(st.PlanAction[90], 2);
  EXPECT_EQ(st.PlanFrom[90], 35);
  EXPECT_EQ(st.PlanTo[90], 46);
  EXPECT_EQ(st.PlanComposition[90], "Eloc+Goed. ");
  EXPECT_EQ(st.PlanTrainLength[90], 18);
  EXPECT_EQ(st.PlanSpeed[90], 100);
  // Train number 0 marks an empty entry, which is how the end of the filled lines is recognised.
  for (int i = 91; i <= kPlanLineCount; ++i) EXPECT_EQ(st.PlanTrainNumber[i], 0) << i;
  EXPECT_EQ(st.PlanTrainNumber[0], 0);

  // A train number recurs: the arrival of 146 and its departure.
  EXPECT_EQ(st.PlanTrainNumber[2], 146);
  EXPECT_EQ(st.PlanTrainNumber[4], 146);
  EXPECT_EQ(st.PlanAction[4], 1);
  for (int i = 1; i <= 90; ++i) {
    // Labels are filled with spaces to 11 characters: "2x T2" is 5 characters and carries 6
    // spaces.
    EXPECT_EQ(st.PlanComposition[i].size(), 11U) << i;
    EXPECT_GT(st.PlanTrainLength[i], 0) << i;
  }
}

TEST(Timetable, CompositionTypes) {
  // The last two cases fix the result for types without a composition: 22 and -1 both give an
  // empty label and length 0.
  const struct {
    int type;
    const char* label;
    int length;
  } cases[] = {{0, "1x IV      ", 2},
               {11, "1x ICM  IV ", 4},
               {13, "2x DDAR III", 10},
               {18, "Eloc+Goed. ", 18},
               {21, "Losse Dloc ", 2},
               {22, "", 0},
               {-1, "", 0}};
  for (const auto& c : cases) {
    const Composition composition = CompositionOfType(c.type);
    EXPECT_EQ(composition.label, c.label) << c.type;
    EXPECT_EQ(composition.length, c.length) << c.type;
  }
}

}  // namespace
}  // namespace zolmer
