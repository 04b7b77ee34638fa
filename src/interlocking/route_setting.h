// Setting and revoking a route, with the release times of a revoke.
#pragma once

#include "model/shared_numbers.h"
#include "model/sim.h"

namespace zolmer {

inline constexpr Millis kShortReleaseMillis = 6000;
inline constexpr Millis kLongReleaseMillis = 120000;

// Sets (RouteOperation +1) or revokes (-1) the route from F to T.
void SetOrRevokeRoute(Sim& sim, int from, int to);
void RevokeRouteRequest(Sim& sim, int from, int to);

}  // namespace zolmer
