// The headless program: a script run on the unpaced headless platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolmer {

// Reads, parses and runs FILE: the headless program. A seed given on the
// command line must agree with the script's own. With recordPath, the run's
// input is recorded there as a window session is, a recording the window can
// go on from (an exercise); version goes into its header. Shots show the
// screen in the named palette (see display/palette.h).
int RunHeadless(const std::string& scriptFile, std::optional<std::uint64_t> seed, const std::string& logPath,
                const std::string& recordPath = {}, const std::string& version = {},
                std::string_view palette = "original");

}  // namespace zolmer
