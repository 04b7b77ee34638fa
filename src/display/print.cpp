/*
 * Sets the colours and the text position before printing, because the print call itself carries
 * only the text.
 */
#include "display/print.h"

namespace zolmer {

void PrintAt(Sim& sim, int row, int column, int colour, int background, std::string_view text) {
  sim.io.screen.SetColour(colour, background);
  sim.io.screen.Locate(row, column);
  sim.io.Print(text);
}

}  // namespace zolmer
