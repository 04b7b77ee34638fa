// Signal clearing: a signal shows proceed only while its route is in place.
#pragma once

#include "frame/sim.h"

namespace zolmer {

void UpdateSignals(Sim& sim);

}  // namespace zolmer
