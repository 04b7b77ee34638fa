// The tab switch: the tab bar, the automatic return to the process plan, and
// the contents of the active tab. Every tab's contents are drawn by the plan
// (the process plan, the information tabs, the communications), and the plan
// shows a tab again in the middle of its own steps, so the switch lives here
// rather than above the subsystems.
#pragma once

#include "model/sim.h"

namespace zolmer {

void ShowTab(Sim& sim);

}  // namespace zolmer
