/*
 * Paints the prompt's stretch of the status line and then forgets the prompt, so a second draw
 * without a new text leaves the line empty.
 */
#include "display/prompt_line.h"

#include "display/palette.h"

namespace zolmer {

void DrawPromptLine(Sim& sim, int lineColour) {
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  screen.SetColour(lineColour, lineColour);
  screen.FilledBox(159, 216, 638, 229);
  screen.SetColour(ColourWhite, lineColour);
  screen.TextAt(160, 226, st.PromptText);
  st.PromptKind = 0;
  st.PromptText.clear();
}

void ClearPrompt(Sim& sim) {
  sim.st.PromptKind = 0;
  sim.st.PromptText.clear();
  DrawPromptLine(sim, ColourGrey);
}

}  // namespace zolmer
