// The context every procedure gets: the station state and the platform.
#pragma once

#include <string>

#include "model/station.h"
#include "platform/platform.h"

namespace zolmer {

inline constexpr const char* kDefaultLogPath = "ZOLMER.LOG";

struct Sim {
  explicit Sim(Platform& platform, std::string log = kDefaultLogPath) : io(platform), logPath(std::move(log)) {}
  Station st;
  Platform& io;
  std::string logPath;
};

}  // namespace zolmer
