#include "interlocking/route_indication.h"

#include "interlocking/signals.h"

namespace zolmer {

void ToggleRouteIndicationMode(Sim& sim) {
  Station& st = sim.st;
  // Only with every signal idle, so no withheld mark of the other mode is left.
  if (RefuseWhileSignalsActive(sim)) return;
  if (st.RouteIndicationMode == 0) {
    st.RouteIndicationMode = 1;
    st.RouteIndicationText = "volgens de werkelijkheid.   ";
  } else {
    st.RouteIndicationMode = 0;
    st.RouteIndicationText = "op de overzichtelijke wijze.";
  }
}

}  // namespace zolmer
