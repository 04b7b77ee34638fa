// The first status line: the route-mode label and which prompt to show.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ShowPrompt(Sim& sim);
void DrawRouteModeLabel(Sim& sim);

}  // namespace zolmer
