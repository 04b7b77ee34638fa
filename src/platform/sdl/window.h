// The window back end: runs the simulation in an SDL window, paced to the wall.
#pragma once

#include <cstdint>
#include <string>

namespace zolmer {

struct WindowOptions {
  int scale = 2;
  bool fullscreen = false;
  bool mute = false;
  double speed = 1.0;  // simulated clock runs this many times faster than the wall
  bool seedGiven = false;
  std::uint64_t seed = 0;
  bool verbose = false;
  std::string logPath;
};

// Runs start-up and the loop until the program ends; returns the exit status.
// Without a display it says so on stderr and returns non-zero.
int RunWindow(const WindowOptions& options);

}  // namespace zolmer
