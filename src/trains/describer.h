// The train number describer: section windows with their stubs, signal
// symbols, star numbers, and the step that hands a number to the end of a
// route a train has started on.
#pragma once

#include "frame/sim.h"

namespace zolmer {

void DrawTrainNumber(Sim& sim, int s);
void DrawSignal(Sim& sim, int g);

}  // namespace zolmer
