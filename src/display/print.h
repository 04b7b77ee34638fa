// Text at a text position (row and column of the 8 x 8 grid, from 1), the way
// every tab, dialog and status line prints.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

void PrintAt(Sim& sim, int row, int column, int colour, int background, std::string_view text);

}  // namespace zolmer
