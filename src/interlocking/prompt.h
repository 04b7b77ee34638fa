// The first status line: the route-mode label and the prompt.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ShowPrompt(Sim& sim);
// Prompt kind 0: the line is emptied.
void ClearPrompt(Sim& sim);
void DrawRouteModeLabel(Sim& sim);

}  // namespace zolmer
