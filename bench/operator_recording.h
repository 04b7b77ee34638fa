// A route operator for long benchmark sessions, written as a window's
// recording is: every few simulated seconds a route of the station's table is
// set (F1, then its two ends) or the last one revoked (F3), each click a hold
// and a release with the pass that reads it, and a checkpoint of the whole
// state at every new simulated minute, so that replaying it is a catch-up.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/clock.h"

namespace zolmer {

// The operator's inputs from the headless start (15:00) for `length` of
// clock, a route every `minGap` to `maxGap` ms, as a headless script without
// header or checkpoints. The same seed gives the same text everywhere.
std::string OperatorScript(std::uint64_t seed, Millis length, Millis minGap = 2000, Millis maxGap = 8000);

// The gaps between the routes of the nine-hour recording: an operator at
// work, but not without a pause as in the two busy hours.
inline constexpr std::pair<Millis, Millis> kNineHourGaps{10000, 60000};

// The script played once on the headless platform with `seed` as its random
// seed and turned into a recording: a header, and the waits cut at each new
// simulated minute for its checkpoint. Empty, with err set, when the script
// cannot be played.
std::string AsRecording(const std::string& script, std::uint64_t seed, std::string& err);

}  // namespace zolmer
