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
// The two sweeps of SwitchTimerStep, for when its guard lets them run.
void SweepSwitchTimers(Sim& sim);
// Guard, before the call: neither sweep runs while the clock has passed
// neither table's earliest time.
inline void SwitchTimerStep(Sim& sim) {
  const Station& st = sim.st;
  const Millis now = sim.io.Clock();
  if (StepMayAct(st, !(st.SwitchMoveDue.NoneDue(now) && st.SwitchLockUntil.NoneDue(now)))) SweepSwitchTimers(sim);
}

// The fixed connecting line of switch w, empty for a switch without one.
std::span<const Point> ExtraLegPoints(int w);

}  // namespace zolmer
