// The operator's two-click route request and the checks every route request
// passes before it is set.
#pragma once

#include "model/sim.h"

namespace zolmer {

// The signals of a movement from section F to section T; 0 where the section
// has no signal at that end.
int StartSignal(const Station& st, int from, int to);
int EndSignal(const Station& st, int from, int to);
int OpposingSignal(const Station& st, int from, int to);

void HandleRouteClick(Sim& sim);
void RequestRoute(Sim& sim, int from, int to);
// A request from F to T as the chain of route requests its train path stands
// for; a pair without a path is one route request.
void RequestPath(Sim& sim, int from, int to);

}  // namespace zolmer
