// The first status line: the route-mode label and the prompt.
#pragma once

#include "frame/sim.h"

namespace zolmer {

void ShowPrompt(Sim& sim);
void DrawRouteModeLabel(Sim& sim);

}  // namespace zolmer
