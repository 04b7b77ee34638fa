#include "interlocking/blockings.h"

#include <string>

#include "display/tabs.h"
#include "interlocking/prompt.h"
#include "model/reporting.h"
#include "trains/describer.h"

namespace zolmer {
namespace {

// The two P-signals, by row.
bool IsPSignal(int g) {
  return g == 32 || g == 33;
}

}  // namespace

void ToggleBlocking(Sim& sim) {
  Station& st = sim.st;
  const int g = st.BlockingSignal;
  const std::string number = std::to_string(st.SignalNumber[g]);
  if (IsPSignal(g)) {
    // The mode stays on so that another signal can be clicked.
    PostMessage(sim, kMessageError, "Sein " + number + " is een P-Sein en is NIET te verhinderen");
    return;
  }
  int& blocking = st.BlockingMode == 1 ? st.SignalBlockedTo[g] : st.SignalBlockedFrom[g];
  blocking = blocking == 0 ? 1 : 0;
  st.BlockingPlaced = blocking;
  ShowTab(sim);
  DrawSignal(sim, g);
  PostNotice(
      sim, kNoticeNormal,
      "Bij sein " + number + " is een verhindering " + (st.BlockingPlaced == 0 ? "verwijderd." : "aangebracht."));
  ClearPrompt(sim);
  st.BlockingMode = 0;
  st.BlockingSignal = 0;
}

}  // namespace zolmer
