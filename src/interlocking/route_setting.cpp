/*
 * Sets a route and undoes it with one routine, the sign of RouteOperation deciding which: +1
 * raises the locks and throws the switches, -1 lowers the locks and starts timed holds.
 * RevokeRouteRequest first checks that the start signal really holds this route, prepares the
 * release times and then calls SetOrRevokeRoute with -1. Nothing here looks for conflicts, so a
 * caller that sets a route must have done that first, as RequestRoute does.
 */
#include "interlocking/route_setting.h"

#include <string>

#include "display/describer.h"
#include "display/prompt_line.h"
#include "display/switch_drawing.h"
#include "interlocking/route_request.h"
#include "interlocking/route_tables.h"
#include "model/event_log.h"
#include "model/reporting.h"
#include "model/sim_events.h"

namespace zolmer {
namespace {

// Switch 7 in position 1 gives 71, padded to "071". The element number must stay below 100, or the
// pad length wraps round.
std::string Group(const RouteGroup& g) {
  std::string text = std::to_string(g.number * 10 + g.code);
  return std::string(3 - text.size(), '0') + text;
}

// Holds a switch after a revoke until the release time, never shortening a
// hold already running.
void HoldSwitch(Station& st, int w) {
  st.SwitchTimeLock[w] = 1;
  if (st.ReleaseTime > st.SwitchLockUntil[w]) st.SwitchLockUntil.Set(w, st.ReleaseTime);
}

void CommandSwitch(Sim& sim, int w, int position) {
  if (sim.st.SwitchPosition[w] == position) return;
  // The watch is told first, so the Station it gets still holds the old position.
  if (sim.switchWatch != nullptr) sim.switchWatch->Commanded(sim.st, w, position);
  sim.st.SwitchPosition[w] = position;
}

}  // namespace

void SetOrRevokeRoute(Sim& sim, int from, int to) {
  Station& st = sim.st;
  const int op = st.RouteOperation;
  // In indication mode 1 a set adds kWithheld on top of the lock's 1; the signal sweep takes it
  // off when the route is in place.
  const int withheld = st.RouteIndicationMode == 1 ? kWithheld * op : 0;
  const bool leftwards = from > to;
  LogEvent(sim, kLogRoute,
           (op > 0 ? "ingesteld van " : "herroepen van ") + st.SectionName[from] + " naar " + st.SectionName[to]);

  const RouteRow* row = FindRoute(from, to);
  if (row == nullptr) return;
  const int start = StartSignal(st, from, to);
  const int end = EndSignal(st, from, to);
  std::string elements;
  for (const RouteGroup& g : row->switchGroups) {
    if (g.code <= 1 && op > 0) CommandSwitch(sim, g.number, g.code);
    if (g.code == 2) {
      st.SectionRouteLock[g.number] += op + withheld;
      DrawTrainNumber(sim, g.number);
    }
    // Must come before HoldSwitch and the signal release times read ReleaseTime. For a revoke at
    // 50000 ms an approach-locked start signal moves the release from 56000 to 170000.
    if (st.SignalApproachLocked[start] > 0) st.ReleaseTime = st.LongReleaseTime;
    // From a higher to a lower section each group goes in front, reversing the stored order: 071
    // then 122 becomes "122071".
    elements = leftwards ? Group(g) + elements : elements + Group(g);
    if (g.code <= 1) {
      st.SwitchRouteLock[g.number] += op + withheld;
      if (op < 0) HoldSwitch(st, g.number);
      DrawSwitch(sim, g.number);
    }
  }
  // Flank switches are thrown with the route but get no route lock; a revoke still holds them for
  // the release time.
  for (const RouteGroup& g : row->flankGroups) {
    if (op < 0) {
      HoldSwitch(st, g.number);
    } else {
      CommandSwitch(sim, g.number, g.code);
    }
    DrawSwitch(sim, g.number);
  }
  st.SignalRouteFrom[start] = from;
  st.SignalRouteTo[start] = to;
  st.SignalRouteElements[start] = elements;
  st.SectionRouteLock[to] += op + withheld;
  DrawTrainNumber(sim, to);
  DrawSignal(sim, end);
  if (op > 0) {
    if (end != 0) {
      ++st.SignalRouteEndCount[end];
      DrawSignal(sim, end);
    }
    st.SignalRouteState.Set(start, 1);
    if (st.OccupiedEntryRequest == 1) st.SignalOccupiedEntry[start] = 1;
  } else {
    // The spare record 0 has no signal whose approach lock a release could
    // end, and no sweep would ever take its release time back to 0.
    if (start != 0) st.SignalReleaseTime.Set(start, st.ReleaseTime);
    st.SignalOccupiedEntry[start] = 0;
    st.SignalRouteState.Set(start, 0);
    if (st.SignalAspect[start] > 0) Tell(sim, {.kind = SimEventKind::SignalStop, .item = start});
    st.SignalAspect.Set(start, 0);
    if (end != 0) {
      // Stays above zero after the revoke, so RequestRoute still refuses a route that would run
      // against this direction.
      st.SignalRouteEndCount[end] = 1;
      st.SignalEndReleaseTime.Set(end, st.ReleaseTime);
    }
  }
  DrawSignal(sim, start);
  ClearPrompt(sim);
  st.LastRouteEnd = to;
  Tell(sim, {.kind = op > 0 ? SimEventKind::RouteSet : SimEventKind::RouteRevoked,
             .item = start,
             .from = from,
             .to = to,
             .text = elements});
}

void RevokeRouteRequest(Sim& sim, int from, int to) {
  Station& st = sim.st;
  LogEvent(sim, kLogRoute, "herroepen gevraagd van " + st.SectionName[from] + " naar " + st.SectionName[to]);
  const int start = StartSignal(st, from, to);
  // A start signal records one route, so this also refuses when its route leads to another
  // section.
  if (st.SignalRouteFrom[start] != from || st.SignalRouteTo[start] != to) {
    const std::string message =
        "Er is geen rijweg ingesteld van spoor " + st.SectionName[from] + " naar spoor " + st.SectionName[to] + "!";
    Tell(sim, {.kind = SimEventKind::RouteRefused, .from = from, .to = to, .text = message});
    PostMessage(sim, kMessageError, message);
    ClearPrompt(sim);
    return;
  }
  st.LongReleaseTime = sim.io.Clock() + kLongReleaseMillis;
  st.ReleaseTime = sim.io.Clock() + kShortReleaseMillis;
  st.RouteOperation = -1;
  SetOrRevokeRoute(sim, from, to);
  st.ReleaseTime = 0;
  // Cleared only after the call, because SetOrRevokeRoute writes from and to into this record on a
  // revoke too.
  st.SignalRouteFrom[start] = 0;
  st.SignalRouteTo[start] = 0;
  // Index 0 holds nothing while no route uses it; a signal's own record keeps
  // its last elements.
  if (start == 0) st.SignalRouteElements[0].clear();
  st.RouteOperation = 1;
}

}  // namespace zolmer
