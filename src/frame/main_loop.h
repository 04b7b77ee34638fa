// Start-up, one pass of the main loop, and shutdown.
#pragma once

#include "model/sim.h"

namespace zolmer {

// Brings the station up; on failure (the log cannot be created) the platform
// has been told to exit with the reason.
void StartUp(Sim& sim);

// One pass: moves the clock on by the pass time, then the loop's steps in order.
void RunPass(Sim& sim);

// Writes the end of the log, returns the screen to text and ends the program.
void Shutdown(Sim& sim);

}  // namespace zolmer
