// The context every procedure gets: the station state and the platform.
#pragma once

#include <cstdint>
#include <string>

#include "model/sim_events.h"
#include "model/station.h"
#include "platform/platform.h"

namespace zolmer {

inline constexpr const char* kDefaultLogPath = "ZOLMER.LOG";

// Told of each switch command that changes a switch's position, at the moment
// it is made and before the route making it locks the switch, so that a check
// outside the interlocking can judge the throw against the state it met.
class SwitchCommandWatch {
 public:
  virtual void Commanded(const Station& st, int w, int position) = 0;

 protected:
  ~SwitchCommandWatch() = default;
};

// How passes in which nothing can happen are got through: run one by one
// (off), skipped (on), or run and compared with what skipping them gives,
// which ends the program at the first difference (check).
enum class SkipMode : std::uint8_t { kOn, kOff, kCheck };

struct Sim {
  explicit Sim(Platform& platform, std::string log = kDefaultLogPath) : io(platform), logPath(std::move(log)) {}
  Station st;
  Platform& io;
  std::string logPath;
  // The operator answered the quit question with "Ja": the run ends with the
  // log's end line.
  bool quitConfirmed = false;
  // The operator has been told that the log can no longer be written.
  bool logFailureAsked = false;
  // The latest log stamp written, in seconds, so that stamps never go back.
  int lastLogStamp = 0;
  SwitchCommandWatch* switchWatch = nullptr;
  SimObserver* observer = nullptr;
  SkipMode skip = SkipMode::kOn;
};

}  // namespace zolmer
