// The tab bar, the automatic return to the process plan, and the push buttons.
#pragma once

#include "model/sim.h"

namespace zolmer {

inline constexpr int kTabCount = 7;

// The panel buttons that tabs other than the process plan draw.
inline constexpr int kConfirmButton = 10;
inline constexpr int kRepairButton = 11;
inline constexpr int kRouteIndicationButton = 12;

void LoadButtons(Sim& sim);
void ShowTab(Sim& sim);
void DrawButton(Sim& sim, int i);
// 8 x (signs of the label + 2) + 10.
int ButtonWidth(const Station& st, int i);
// The tab whose click range holds x, 0 for none.
int TabAt(int x);

}  // namespace zolmer
