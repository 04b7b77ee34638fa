// The 3 x 5 glyph font of the number windows and signal numbers.
#pragma once

#include "model/sim.h"

namespace zolmer {

// From one glyph to the next in a row: three columns and one of space.
inline constexpr int kGlyphAdvance = 4;

// The glyph code of a sign: digits by value, the few letters the layout uses
// by their slot, anything else 0.
int GlyphCode(char sign);

void CreateGlyphs(Sim& sim);

}  // namespace zolmer
