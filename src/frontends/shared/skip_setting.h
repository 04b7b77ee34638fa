// How a run gets through quiet passes, from the environment: ZOLMER_SKIP=on
// (the default), off (every pass runs) or check (every skipped stretch runs
// and is compared with skipping it, ending the program at a difference).
#pragma once

#include <optional>
#include <string>

#include "model/sim.h"

namespace zolmer {

// Nothing, with err set, for a value that is none of the three.
std::optional<SkipMode> SkipModeFromEnvironment(std::string& err);

}  // namespace zolmer
