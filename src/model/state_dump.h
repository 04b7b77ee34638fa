#pragma once

#include <string>

#include "model/sim.h"

namespace zolmer {

// The whole Station as one JSON object: every table under its own name,
// element 0 included, every scalar, the clock and the palette.
std::string StateJson(const Sim& sim);
bool WriteStateDump(const Sim& sim, const std::string& path, std::string& err);

}  // namespace zolmer
