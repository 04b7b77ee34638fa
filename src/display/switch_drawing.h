// A switch on screen, and the timers that complete its movements and releases.
#pragma once

#include <span>

#include "model/sim.h"

namespace zolmer {

struct Point {
  int x;
  int y;
};

void DrawSwitch(Sim& sim, int w);
void SwitchTimerStep(Sim& sim);

// The fixed connecting line of switch w, empty for a switch without one.
std::span<const Point> ExtraLegPoints(int w);

}  // namespace zolmer
