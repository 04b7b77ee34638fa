/*
 * Flips a signal's blocking flag and reports the result in two steps. ToggleBlocking leaves its
 * outcome in BlockingPlaced, which AnnounceBlocking reads for its notice, so the toggle must come
 * first. A refusal returns false before any flag changes.
 */
#include "interlocking/blockings.h"

#include <string>

#include "display/describer.h"
#include "display/prompt_line.h"
#include "model/reporting.h"
#include "model/sim_events.h"

namespace zolmer {
namespace {

// The two P-signals, by row.
bool IsPSignal(int g) {
  return g == 32 || g == 33;
}

}  // namespace

bool ToggleBlocking(Sim& sim) {
  Station& st = sim.st;
  const int g = st.BlockingSignal;
  if (IsPSignal(g)) {
    // The mode stays on so that another signal can be clicked.
    const std::string message =
        "Sein " + std::to_string(st.SignalNumber[g]) + " is een P-Sein en is NIET te verhinderen";
    Tell(sim, {.kind = SimEventKind::BlockingRefused, .item = g, .text = message});
    PostMessage(sim, kMessageError, message);
    return false;
  }
  // Mode 1 selects the flag for routes to the signal; every other value, 0 included, selects the
  // one for routes from it.
  int& blocking = st.BlockingMode == 1 ? st.SignalBlockedTo[g] : st.SignalBlockedFrom[g];
  blocking = blocking == 0 ? 1 : 0;
  st.BlockingPlaced = blocking;
  Tell(sim, {.kind = blocking != 0 ? SimEventKind::BlockingPlaced : SimEventKind::BlockingRemoved,
             .item = g,
             .value = st.BlockingMode == 1 ? 1 : 2});
  return true;
}

void AnnounceBlocking(Sim& sim) {
  Station& st = sim.st;
  const int g = st.BlockingSignal;
  DrawSignal(sim, g);
  PostNotice(sim, kNoticeNormal,
             "Bij sein " + std::to_string(st.SignalNumber[g]) + " is een verhindering " +
                 (st.BlockingPlaced == 0 ? "verwijderd." : "aangebracht."));
  // Ends the mode only after the signal number has been used for drawing and for the notice.
  ClearPrompt(sim);
  st.BlockingMode = 0;
  st.BlockingSignal = 0;
}

}  // namespace zolmer
