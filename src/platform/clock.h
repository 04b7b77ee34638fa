// The clock's units: all the simulation data needs from the platform.
#pragma once

#include <cstdint>

namespace zolmer {

using Millis = std::int64_t;

inline constexpr Millis kPassMillis = 1;

// Where a run's clock starts unless a recording says otherwise: 12:00:00.000,
// which the simulated 15:00 is laid over.
inline constexpr Millis kHeadlessStartClock = 12LL * 3600 * 1000;

// A timer tick is 1/18.2 s; rounded to whole milliseconds (1 tick = 55 ms,
// 364 ticks = 20000 ms).
constexpr Millis TicksToMillis(int ticks) {
  return (static_cast<Millis>(ticks) * 10000 + 91) / 182;
}

}  // namespace zolmer
