// The screen drawn once at start-up: frame, platforms, labels, signal numbers
// and every element in its initial state.
#pragma once

#include "model/sim.h"

namespace zolmer {

void DrawStaticLayout(Sim& sim);

}  // namespace zolmer
