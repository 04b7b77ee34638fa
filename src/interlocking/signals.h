// Signal clearing: a signal shows proceed only while its route is in place.
#pragma once

#include "model/sim.h"

namespace zolmer {

void UpdateSignals(Sim& sim);

// The repair and the choice of route indication need every signal at stop
// with no route set from it; otherwise this rings the bell, posts the
// warning and returns true.
bool RefuseWhileSignalsActive(Sim& sim);

}  // namespace zolmer
