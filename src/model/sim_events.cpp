#include "model/sim_events.h"

#include "model/event_log.h"
#include "model/sim.h"

namespace zolmer {

void Tell(Sim& sim, SimEvent event) {
  if (sim.observer == nullptr) return;
  event.clock = sim.io.Clock();
  event.seconds = SimStampSeconds(sim.st.SimTime, sim.st.SimSeconds);
  sim.observer->Observed(event);
}

}  // namespace zolmer
