/*
 * Takes signals out of stop when their route lies ready and puts them back when it no longer does.
 * SweepSignals walks the signals with a route set, finds the table row and lets RouteInPlace
 * compare it with switches and sections; Reveal then shows a route whose marks were withheld. It
 * relies on the locks and records that SetOrRevokeRoute leaves behind.
 */
#include "interlocking/signals.h"

#include <string>

#include "display/describer.h"
#include "display/switch_drawing.h"
#include "interlocking/route_setting.h"
#include "interlocking/route_tables.h"
#include "model/event_log.h"
#include "model/reporting.h"
#include "model/sim_events.h"

namespace zolmer {
namespace {

bool RouteInPlace(const Station& st, int g, const RouteRow& row, int to) {
  const bool endFree = st.SignalOccupiedEntry[g] == 1 || st.SectionOccupancy[to] <= 0;
  for (const RouteGroup& group : row.switchGroups) {
    const int n = group.number;
    if (group.code == 2) {
      if (st.SectionOccupancy[n] > 0) return false;
      continue;
    }
    // Both the commanded and the actual position must match, so a switch that has been commanded
    // but is not there yet keeps the signal at stop.
    if (st.SwitchActualPosition[n] != group.code || st.SwitchPosition[n] != group.code || st.SwitchRouteLock[n] == 0 ||
        st.SwitchOccupancy[n] > 0 || !endFree) {
      return false;
    }
  }
  // Only positions count here, since a set gives flank switches no route lock.
  for (const RouteGroup& group : row.flankGroups) {
    if (st.SwitchActualPosition[group.number] != group.code || st.SwitchPosition[group.number] != group.code) {
      return false;
    }
  }
  return true;
}

// Shows the route that was withheld until its signal cleared.
void Reveal(Sim& sim, const RouteRow& row, int to) {
  Station& st = sim.st;
  st.SectionRouteLock[to] -= kWithheld;
  DrawTrainNumber(sim, to);
  for (const RouteGroup& group : row.switchGroups) {
    if (group.code == 2) {
      st.SectionRouteLock[group.number] -= kWithheld;
      DrawTrainNumber(sim, group.number);
    } else {
      st.SwitchRouteLock[group.number] -= kWithheld;
      DrawSwitch(sim, group.number);
    }
  }
}

}  // namespace

// Reads through a const Station, so that its looking is not taken for a change.
void SweepSignals(Sim& sim) {
  Station& st = sim.st;
  const Station& cst = st;
  st.SignalsSeen = InputsOf(st);
  for (int g = 1; g <= kSignalCount; ++g) {
    if (cst.SignalRouteState[g] <= 0) continue;
    const int from = cst.SignalRouteFrom[g];
    const int to = cst.SignalRouteTo[g];
    const RouteRow* row = FindRoute(from, to);
    if (row != nullptr && RouteInPlace(cst, g, *row, to)) {
      // Clearing the signal below sets the approach lock to 1 and the release time to 0, so this
      // fails on the next sweep and kWithheld is not taken off twice.
      if (cst.RouteIndicationMode == 1 &&
          (cst.SignalApproachLocked[g] == 0 || (cst.SignalApproachLocked[g] == 1 && cst.SignalReleaseTime[g] > 0))) {
        Reveal(sim, *row, to);
      }
      if (cst.SignalAspect[g] == 0) {
        // An empty start section passes on the number announced there. With train 512 in section 3
        // and routes 3 to 5 and 5 to 8, clearing the first announces 512 in 5 and clearing the
        // second announces it in 8.
        st.SectionAnnouncedNumber[to] =
            cst.SectionTrainNumber[from] != 0 ? cst.SectionTrainNumber[from] : cst.SectionAnnouncedNumber[from];
        LogEvent(sim, kLogSignal, "nummer: " + std::to_string(cst.SignalNumber[g]) + " kwam uit de stand stop.");
        Tell(sim, {.kind = SimEventKind::SignalCleared, .item = g});
        st.SignalReleaseTime.Set(g, 0);
        st.SignalApproachLocked[g] = 1;
        st.SignalAspect.Set(g, 1);
        DrawSignal(sim, g);
      }
    } else if (cst.SignalAspect[g] == 1) {
      LogEvent(sim, kLogSignal, "nummer: " + std::to_string(cst.SignalNumber[g]) + " werd rood.");
      Tell(sim, {.kind = SimEventKind::SignalStop, .item = g});
      st.SignalAspect.Set(g, 0);
      DrawSignal(sim, g);
    }
  }
}

bool RefuseWhileSignalsActive(Sim& sim) {
  const Station& st = sim.st;
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalAspect[g] > 0 || st.SignalRouteState[g] > 0) {
      sim.io.Print("\a");
      PostNotice(sim, kNoticeWarning, "Er zijn nog seinen geactiveerd of uit de stand 'stop'!");
      return true;
    }
  }
  return false;
}

}  // namespace zolmer
