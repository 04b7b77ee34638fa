// Getting through passes in which nothing can happen without running them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/sim.h"

namespace zolmer {

// Skips the passes before the next one that can act by itself, the clock
// reaching at most limit, and returns how many. The caller makes sure that no
// key waits; a mouse button held or a pushed button still up skips nothing,
// and nor does a forced-open guard. A skipped pass moves only the clock, the
// pass count and, while no call is scheduled, the call chance drawn; the key
// it reads is none and the mouse latch drops, as in a pass run. In check mode
// the passes run and must come out as skipping them would have; a difference
// ends the program with a message on stderr.
std::int64_t SkipQuietPasses(Sim& sim, Millis limit);

// "on", "off", "check"; nothing for any other text.
std::optional<SkipMode> ParseSkipMode(std::string_view text);

}  // namespace zolmer
