// The simulated time of day, one second per tick, and the checks-per-second meter.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ClockTick(Sim& sim);

}  // namespace zolmer
