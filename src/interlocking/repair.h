// The repair by the signalling department: holds the whole station for 132 s,
// then clears every switch time lock and route-end count.
#pragma once

#include "model/sim.h"

namespace zolmer {

inline constexpr Millis kRepairMillis = 11 * 12000;

void ServiceRepair(Sim& sim);
// Whole seconds until the repair ends, rounded down.
int RepairSecondsLeft(const Sim& sim);

}  // namespace zolmer
