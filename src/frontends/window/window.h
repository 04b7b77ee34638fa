// The window back end: runs the simulation in an SDL window, paced to the wall.
#pragma once

#include "frontends/window/window_options.h"

namespace zolmer {

// Runs start-up and the loop until the program ends; returns the exit status.
// Without a display it says so on stderr and returns non-zero.
int RunWindow(const WindowOptions& options, const EventSource& eventSource = {});

}  // namespace zolmer
