// Blockings on signals: F5 forbids routes to a signal, F6 routes from it.
#pragma once

#include "model/sim.h"

namespace zolmer {

// Places or lifts the blocking of the mode chosen on st.BlockingSignal. A
// P-signal refuses with a message and keeps the mode; returns whether the
// blocking changed.
bool ToggleBlocking(Sim& sim);
// Once the tab shown has been drawn again: the signal, the notice, and the end
// of the blocking mode.
void AnnounceBlocking(Sim& sim);

}  // namespace zolmer
