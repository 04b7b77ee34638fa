// A short fingerprint of the whole state, as a recording's checkpoints hold it.
#pragma once

#include <string>

#include "model/sim.h"

namespace zolmer {

// 16 hexadecimal digits: FNV-1a (64 bits) of the state dump, so every table,
// scalar, the clock and the palette count.
std::string StateHash(const Sim& sim);

}  // namespace zolmer
