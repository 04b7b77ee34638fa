// The information tabs: orders, blockings, faults, help and sim.
#pragma once

#include "model/sim.h"

namespace zolmer {

void DrawOrdersTab(Sim& sim);
void DrawBlockingsTab(Sim& sim);
void DrawFaultsTab(Sim& sim);
void DrawHelpTab(Sim& sim);
void DrawSimTab(Sim& sim);

}  // namespace zolmer
