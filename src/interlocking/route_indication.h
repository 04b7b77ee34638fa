// The choice between realistic and overview route indication.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ToggleRouteIndicationMode(Sim& sim);

}  // namespace zolmer
