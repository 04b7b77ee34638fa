// Carrying out a process-plan line with the right mouse button, and putting
// a completed line back into the plan.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

inline constexpr std::string_view kPlanLineNotPossible = "Deze procesplanregel is (nog) niet mogelijk!";

void ExecutePlanLine(Sim& sim);

}  // namespace zolmer
