// Start-up, one pass of the main loop, and shutdown.
#pragma once

#include "model/sim.h"

namespace zolmer {

// Brings the station up; on failure (the log cannot be created) the platform
// has been told to exit with the reason.
void StartUp(Sim& sim);

// One pass: moves the clock on by the pass time, then the loop's steps in order.
void RunPass(Sim& sim);

// How both drivers end a run that stopped with the given status: after a
// confirmed quit the log gets its end line and the screen returns to text; a
// log write that failed turns status 0 into 1. Returns the exit status.
int Shutdown(Sim& sim, int status);

}  // namespace zolmer
