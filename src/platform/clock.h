// The clock's units: all the simulation data needs from the platform.
#pragma once

#include <cstdint>

namespace zolmer {

using Millis = std::int64_t;

inline constexpr Millis kPassMillis = 1;

// A timer tick is 1/18.2 s; rounded to whole milliseconds (1 tick = 55 ms,
// 364 ticks = 20000 ms).
constexpr Millis TicksToMillis(int ticks) {
  return (static_cast<Millis>(ticks) * 10000 + 91) / 182;
}

}  // namespace zolmer
