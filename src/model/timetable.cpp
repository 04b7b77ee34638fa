#include "model/timetable.h"

#include <array>

#include "model/builtin_tables.h"

namespace zolmer {
namespace {

constexpr std::array<Composition, 22> kCompositions{{
    {"1x IV      ", 2},  {"1x DE II   ", 2}, {"1x DE III  ", 3},  {"2x DE III  ", 6},  {"1x T2      ", 2},
    {"2x T2      ", 4},  {"3x T2      ", 6}, {"1x T4      ", 4},  {"1x ICM III ", 3},  {"2x ICM III ", 6},
    {"3x ICM III ", 9},  {"1x ICM  IV ", 4}, {"1x DDAR III", 4},  {"2x DDAR III", 10}, {"1x DDAR IV ", 5},
    {"Eloc+Rijt. ", 10}, {"Eurocity   ", 6}, {"Dloc+Goed. ", 12}, {"Eloc+Goed. ", 18}, {"Motorpost  ", 4},
    {"Losse Eloc ", 2},  {"Losse Dloc ", 2},
}};

}  // namespace

Composition CompositionOfType(int type) {
  if (type < 0 || type >= static_cast<int>(kCompositions.size())) return {"", 0};
  return kCompositions[static_cast<std::size_t>(type)];
}

void LoadTimetable(Sim& sim) {
  Station& st = sim.st;
  ResetReader(sim, Table::Timetable);
  // The plan has room for its lines only; a longer timetable would be cut here.
  for (int i = 1; i <= kPlanLineCount; ++i) {
    const int train = ReadNumber(sim);
    // A number of 0 or less ends the timetable; the plan lines from i onwards keep what they held.
    if (train <= 0) return;
    st.PlanTrainNumber[i] = train;
    st.PlanAction[i] = ReadNumber(sim);
    st.PlanTime[i] = ReadNumber(sim);
    st.PlanStartTime[i] = ReadNumber(sim);
    st.PlanFrom[i] = ReadNumber(sim);
    st.PlanTo[i] = ReadNumber(sim);
    const Composition composition = CompositionOfType(ReadNumber(sim));
    st.PlanSpeed[i] = ReadNumber(sim);
    st.PlanComposition[i] = std::string(composition.label);
    st.PlanTrainLength[i] = composition.length;
  }
}

}  // namespace zolmer
