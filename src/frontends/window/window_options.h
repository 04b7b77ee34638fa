// How the window back end is asked to run, from the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/sim.h"
#include "platform/platform.h"

namespace zolmer {

// Called whenever the window looks for events, with the platform and whether
// a message box is open: tests push synthetic events from it.
using EventSource = std::function<void(const Platform& io, bool boxOpen)>;

struct WindowOptions {
  int scale = 0;      // 0: the largest that fits the display
  bool fill = false;  // the picture fills the window, in uneven columns and rows where it must
  bool fullscreen = false;
  bool mute = false;
  double speed = 1.0;  // simulated clock runs this many times faster than the wall
  bool seedGiven = false;
  std::uint64_t seed = 0;
  bool verbose = false;
  std::string palette = "original";  // one of kPaletteNames (display/palette.h)
  std::string logPath;
  std::string version;  // written into the header of a recording

  // Sessions. The recording goes to recordPath ("": beside the log) unless
  // noRecord; replayPath plays a recording back in the window first; resume
  // catches up with resumePath ("": the most recent recording) and goes on
  // recording into it.
  std::string recordPath;
  bool noRecord = false;
  std::string replayPath;
  bool resume = false;
  std::string resumePath;
  // With replayPath: caught up unseen to this simulated time (hhmmss), then
  // live; -1 plays the whole recording back.
  long long until = -1;
  // An exercise: a recording caught up with unseen, then played live from
  // its end, recorded to a new file as a replay is.
  std::string exercisePath;

  // For tests: the state as the operator takes over, after any replay.
  std::function<void(const Sim& sim)> wentLive;

  // A catch-up running longer than this shows how far it has come in the
  // title, the window itself staying black until it is done.
  double catchUpProgressAfterSeconds = 0.5;
};

}  // namespace zolmer
