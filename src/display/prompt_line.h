// The prompt on the first status line as it is drawn. Which prompt to show,
// and the route-mode label beside it, are the interlocking's (ShowPrompt).
#pragma once

#include "model/sim.h"

namespace zolmer {

// Draws st.PromptText on the line in lineColour, then forgets the prompt.
void DrawPromptLine(Sim& sim, int lineColour);
// Prompt kind 0: the line is emptied.
void ClearPrompt(Sim& sim);

}  // namespace zolmer
