// How the window back end is asked to run, from the command line.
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

}  // namespace zolmer
