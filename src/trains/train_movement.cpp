#include "trains/train_movement.h"

#include "trains/describer.h"

namespace zolmer {
namespace {

// A due time takes effect once it is set and the clock, read afresh, has passed it.
bool Due(const Sim& sim, Millis at) {
  return at > 0 && at < sim.io.Clock();
}

}  // namespace

void ApplyDueTimes(Sim& sim) {
  Station& st = sim.st;
  for (int g = 1; g <= kSignalCount; ++g) {
    if (Due(sim, st.SignalEndReleaseTime[g])) {
      --st.SignalRouteEndCount[g];
      DrawSignal(sim, g);
      st.SignalEndReleaseTime[g] = 0;
    }
  }
  for (int g = 1; g <= kSignalCount; ++g) {
    if (Due(sim, st.SignalReleaseTime[g])) {
      st.SignalApproachLocked[g] = 0;
      st.SignalReleaseTime[g] = 0;
      DrawSignal(sim, g);
    }
  }
}

}  // namespace zolmer
