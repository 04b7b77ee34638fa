/*
 * Builds events from plan lines and hands any event to the run's observer, stamped with clock and
 * simulated time.
 */
#include "model/sim_events.h"

#include "model/event_log.h"
#include "model/sim.h"

namespace zolmer {

SimEvent PlanLineEvent(const Station& st, SimEventKind kind, int line) {
  return {.kind = kind,
          .item = line,
          .train = st.PlanTrainNumber[line],
          .from = st.PlanFrom[line],
          .to = st.PlanTo[line],
          .planTime = st.PlanTime[line],
          .action = st.PlanAction[line]};
}

// The event comes by value, so the stamps go into Tell's own copy.
void Tell(Sim& sim, SimEvent event) {
  if (sim.observer == nullptr) return;
  event.clock = sim.io.Clock();
  event.seconds = SimStampSeconds(sim.st.SimTime, sim.st.SimSeconds);
  sim.observer->Observed(event);
}

}  // namespace zolmer
