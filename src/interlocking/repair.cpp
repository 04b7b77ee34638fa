/*
 * Runs the repair as a small state machine in RepairState: 1 is a request, 2 a repair under way, 0
 * idle. The request raises every signal's route-end count and every switch's time lock and sets
 * the end time; a later call past that time zeroes them all. ServiceRepair therefore has to be
 * called again and again.
 */
#include "interlocking/repair.h"

#include <string>

#include "display/describer.h"
#include "display/switch_drawing.h"
#include "interlocking/signals.h"
#include "model/reporting.h"
#include "model/sim_events.h"

namespace zolmer {

int RepairSecondsLeft(const Sim& sim) {
  const Millis left = sim.st.RepairEndTime - sim.io.Clock();
  return left > 0 ? static_cast<int>(left / 1000) : 0;
}

void ServiceRepair(Sim& sim) {
  Station& st = sim.st;
  if (RefuseWhileSignalsActive(sim)) {
    st.RepairState = 0;
    return;
  }
  if (st.RepairState == 1) {
    for (int g = 1; g <= kSignalCount; ++g) {
      ++st.SignalRouteEndCount[g];
      DrawSignal(sim, g);
    }
    for (int w = 1; w <= kSwitchCount; ++w) {
      ++st.SwitchTimeLock[w];
      DrawSwitch(sim, w);
    }
    // Has to be set before the notice, which counts its seconds from this end time.
    st.RepairEndTime = sim.io.Clock() + kRepairMillis;
    PostNotice(sim, kNoticePlanChange,
               "Afdeling Sturing gaat aan 't werk. Wacht nog " + std::to_string(RepairSecondsLeft(sim)) + " seconden!");
    st.RepairState = 2;
    Tell(sim, {.kind = SimEventKind::RepairCalled});
    return;
  }
  if (st.RepairState == 2 && st.RepairEndTime > 0 && sim.io.Clock() > st.RepairEndTime) {
    for (int g = 1; g <= kSignalCount; ++g) {
      st.SignalRouteEndCount[g] = 0;
      DrawSignal(sim, g);
    }
    for (int w = 1; w <= kSwitchCount; ++w) {
      st.SwitchTimeLock[w] = 0;
      DrawSwitch(sim, w);
    }
    st.RepairState = 0;
    st.RepairEndTime = 0;
    Tell(sim, {.kind = SimEventKind::RepairEnded});
  }
}

}  // namespace zolmer
