// Blockings on signals: F5 forbids routes to a signal, F6 routes from it.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ToggleBlocking(Sim& sim);

}  // namespace zolmer
