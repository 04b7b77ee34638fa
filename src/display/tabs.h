// The tab bar and the push buttons.
#pragma once

#include "model/shared_numbers.h"
#include "model/sim.h"

namespace zolmer {

void LoadButtons(Sim& sim);
// The outlines of the tab bar, with the active tab open towards the panel.
// What the panel below shows is the plan's (ShowTab).
void DrawTabBar(Sim& sim);
void DrawButton(Sim& sim, int i);
// 8 x (signs of the label + 2) + 10.
int ButtonWidth(const Station& st, int i);
// The tab whose click range holds x, 0 for none.
int TabAt(int x);

}  // namespace zolmer
