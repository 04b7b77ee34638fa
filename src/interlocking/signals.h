// Signal clearing: a signal shows proceed only while its route is in place.
#pragma once

#include "model/sim.h"

namespace zolmer {

// The sweep of UpdateSignals, for when its guard lets it run.
void SweepSignals(Sim& sim);
// Guard, before the call: only signals with a route recorded are looked at,
// and only after something the sweep reads has changed since it last ran.
inline void UpdateSignals(Sim& sim) {
  if (StepMayAct(sim.st, SignalsMayChange(sim.st))) SweepSignals(sim);
}

// The repair and the choice of route indication need every signal at stop
// with no route set from it; otherwise this rings the bell, posts the
// warning and returns true.
bool RefuseWhileSignalsActive(Sim& sim);

}  // namespace zolmer
