// When the simulation next does something by itself: what lets the window
// sleep between passes that would change nothing anyone can see.
#pragma once

#include "model/sim.h"

namespace zolmer {

// The clock of the next pass that acts without input: the pass after the
// earliest stored due time, blink or second tick; the next pass while a step
// has work waiting for it.
Millis NextDueClock(const Sim& sim);

}  // namespace zolmer
