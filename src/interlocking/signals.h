// Signal clearing: a signal shows proceed only while its route is in place.
#pragma once

#include "model/sim.h"

namespace zolmer {

void UpdateSignals(Sim& sim);

}  // namespace zolmer
