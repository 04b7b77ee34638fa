// A started simulation showing the process plan, with helpers to lay out plan
// lines of one's own and to find the rows and buttons on the screen.
#pragma once

#include <string>

#include "plan/process_plan.h"
#include "plan/show_tab.h"
#include "support/test_sim.h"

namespace zolmer::testing {

struct LineSpec {
  int number;
  int action;
  int time;
  int start;
  int from;
  int to;
};

inline void ClearPlan(Station& st) {
#define ZOLMER_CLEAR_FIELD(type, name)                           \
  for (int i = 1; i <= kPlanLineCount; ++i) st.name[i] = type{}; \
  for (int s = 1; s <= kCompletedLineCount; ++s) st.CompletedLines.name[s] = type{};
  ZOLMER_PLAN_FIELDS(ZOLMER_CLEAR_FIELD)
#undef ZOLMER_CLEAR_FIELD
}

inline void SetLine(Station& st, int i, const LineSpec& l) {
  st.PlanTrainNumber[i] = l.number;
  st.PlanAction[i] = l.action;
  st.PlanTime[i] = l.time;
  st.PlanStartTime[i] = l.start;
  st.PlanFrom[i] = l.from;
  st.PlanTo[i] = l.to;
  st.PlanComposition[i] = "1x T2      ";
  st.PlanTrainLength[i] = 2;
  st.PlanSpeed[i] = 140;
}

inline void SetCompleted(Station& st, int s, const LineSpec& l) {
  Station::Completed& c = st.CompletedLines;
  c.PlanTrainNumber[s] = l.number;
  c.PlanAction[s] = l.action;
  c.PlanTime[s] = l.time;
  c.PlanStartTime[s] = l.start;
  c.PlanFrom[s] = l.from;
  c.PlanTo[s] = l.to;
  c.PlanComposition[s] = "1x T2      ";
}

// The middle of the band of a plan row on the screen (text row 41 + k for the
// k-th visible line) and of a completed slot (text row 40 - s).
inline int VisibleLineY(int k) {
  return 8 * (kPlanFirstTextRow + k - 2) + 2;
}
inline int CompletedSlotY(int s) {
  return 8 * (40 - s - 1) + 2;
}

// The screen row of plan line i while PlanTopLine is 1.
inline int RowOfLine(int i) {
  return kPlanFirstTextRow + i - 1;
}

// The train number field as a row shows it: six places, then a blank.
inline std::string NumberField(int number) {
  std::string text = std::to_string(number);
  return std::string(6 - text.size(), ' ') + text + " ";
}

struct PlanSim : TestSim {
  explicit PlanSim(bool ownPlan = false) {
    if (ownPlan) ClearPlan(st());
    st().ActiveTab = 1;
    ShowTab(*sim);
  }
  void LeftAt(int x, int y) {
    io->SetMouse(x, y, 1);
    Passes(1);
    io->SetMouse(x, y, 0);
    Passes(1);
  }
  void RightAt(int x, int y) {
    io->SetMouse(x, y, 2);
    Passes(1);
    io->SetMouse(x, y, 0);
    Passes(1);
  }
};

}  // namespace zolmer::testing
