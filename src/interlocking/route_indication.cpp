#include "interlocking/route_indication.h"

#include "model/reporting.h"

namespace zolmer {

void ToggleRouteIndicationMode(Sim& sim) {
  Station& st = sim.st;
  // Only with every signal idle, so no withheld mark of the other mode is left.
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalAspect[g] > 0 || st.SignalRouteState[g] > 0) {
      sim.io.Print("\a");
      PostNotice(sim, kNoticeWarning, "Er zijn nog seinen geactiveerd of uit de stand 'stop'!");
      return;
    }
  }
  if (st.RouteIndicationMode == 0) {
    st.RouteIndicationMode = 1;
    st.RouteIndicationText = "volgens de werkelijkheid.   ";
  } else {
    st.RouteIndicationMode = 0;
    st.RouteIndicationText = "op de overzichtelijke wijze.";
  }
}

}  // namespace zolmer
