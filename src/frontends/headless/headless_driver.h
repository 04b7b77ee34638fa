// The headless program: a script run on the unpaced headless platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolmer {

// Reads, parses and runs FILE: the headless program. A seed given on the
// command line must agree with the script's own.
// Shots show the screen in the named palette (see display/palette.h).
int RunHeadless(const std::string& scriptFile, std::optional<std::uint64_t> seed, const std::string& logPath,
                std::string_view palette = "original");

}  // namespace zolmer
