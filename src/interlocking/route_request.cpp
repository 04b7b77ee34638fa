#include "interlocking/route_request.h"

#include <string>

#include "display/describer.h"
#include "display/palette.h"
#include "display/prompt_line.h"
#include "display/switch_drawing.h"
#include "interlocking/prompt.h"
#include "interlocking/route_setting.h"
#include "interlocking/route_tables.h"
#include "model/event_log.h"
#include "model/reporting.h"
#include "model/sim_events.h"

namespace zolmer {
namespace {

void Refuse(Sim& sim, int from, int to, const std::string& message) {
  Tell(sim, {.kind = SimEventKind::RouteRefused, .from = from, .to = to, .text = message});
  PostMessage(sim, kMessageError, message);
  ClearPrompt(sim);
}

// A switch that lies wrong and cannot be thrown: time-locked, route-locked or
// carrying a train.
bool Conflicts(const Station& st, const RouteGroup& g) {
  return st.SwitchPosition[g.number] != g.code &&
         (st.SwitchTimeLock[g.number] > 0 || st.SwitchRouteLock[g.number] > 0 || st.SwitchOccupancy[g.number] > 0);
}

// The first conflicting switch of the groups is marked and named; true when found.
bool SwitchConflict(Sim& sim, int from, int to, const std::vector<RouteGroup>& groups, const std::string& cannot,
                    const char* what) {
  Station& st = sim.st;
  for (const RouteGroup& g : groups) {
    if (g.code > 1 || !Conflicts(st, g)) continue;
    st.SwitchConflictMark[g.number] = 1;
    DrawSwitch(sim, g.number);
    Refuse(sim, from, to, cannot + what + st.SwitchName[g.number]);
    return true;
  }
  return false;
}

// A section the route passes through must not be entered from its other end
// by a route set from, or ending at, the signal that faces the other way.
int FacingRouteSignal(const Station& st, const RouteRow& row, int from, int to) {
  for (const RouteGroup& g : row.switchGroups) {
    if (g.code != 2) continue;
    const int facing = from > to ? st.SectionRightSignal[g.number] : st.SectionLeftSignal[g.number];
    if (facing != 0 && (st.SignalRouteState[facing] > 0 || st.SignalRouteEndCount[facing] > 0)) return facing;
  }
  return 0;
}

// The sections a route locks (those it passes and its end) and its switches.
bool ShareElement(const RouteRow& a, int aTo, const RouteRow& b, int bTo) {
  auto locks = [](const RouteRow& row, int to, const RouteGroup& g) {
    for (const RouteGroup& h : row.switchGroups) {
      if (h.number == g.number && (h.code == 2) == (g.code == 2)) return true;
    }
    return g.code == 2 && g.number == to;
  };
  for (const RouteGroup& g : a.switchGroups) {
    if (locks(b, bTo, g)) return true;
  }
  return locks(b, bTo, RouteGroup{aTo, 2});
}

// Two routes that each send a train from a signal must never lead towards
// each other: a route set the other way over a switch or section of this one
// is named by its start signal. The spare record 0 sends no train; its route
// may share switches with the opposite one.
int HeadOnRouteSignal(const Station& st, const RouteRow& row, int from, int to) {
  if (StartSignal(st, from, to) == 0) return 0;
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalRouteState[g] <= 0) continue;
    const int otherFrom = st.SignalRouteFrom[g];
    const int otherTo = st.SignalRouteTo[g];
    if ((otherFrom > otherTo) == (from > to)) continue;
    const RouteRow* other = FindRoute(otherFrom, otherTo);
    if (other != nullptr && ShareElement(row, to, *other, otherTo)) return g;
  }
  return 0;
}

}  // namespace

int StartSignal(const Station& st, int from, int to) {
  return from > to ? st.SectionLeftSignal[from] : st.SectionRightSignal[from];
}

int EndSignal(const Station& st, int from, int to) {
  return from > to ? st.SectionLeftSignal[to] : st.SectionRightSignal[to];
}

int OpposingSignal(const Station& st, int from, int to) {
  return from > to ? st.SectionRightSignal[to] : st.SectionLeftSignal[to];
}

void HandleRouteClick(Sim& sim) {
  Station& st = sim.st;
  if (st.FirstSection == 0) {
    if (st.ClickedSection != 0) {
      st.FirstSection = st.ClickedSection;
      st.PromptText = "Rijweg van spoor " + st.SectionName[st.FirstSection];
      st.PromptKind = 1;
      ShowPrompt(sim);
      DrawFramed(sim, st.FirstSection, ColourGreen);
    }
  } else if (st.ClickedSection != 0 && st.ClickedSection != st.FirstSection && st.SecondSection == 0) {
    st.SecondSection = st.ClickedSection;
    st.PromptText = "Rijweg van spoor " + st.SectionName[st.FirstSection] + " naar " + st.SectionName[st.SecondSection];
    st.PromptKind = 1;
    ShowPrompt(sim);
    DrawFramed(sim, st.SecondSection, ColourYellow);
    st.RouteRequestReady = 1;
  }
  if (st.RouteRequestReady == 1 && st.RouteMode != 0) {
    if (st.RepairState == 0) {
      switch (st.RouteMode) {
        case 1:
          RequestPath(sim, st.FirstSection, st.SecondSection);
          break;
        case 2:
          st.OccupiedEntryRequest = 1;
          RequestPath(sim, st.FirstSection, st.SecondSection);
          st.OccupiedEntryRequest = 0;
          break;
        case 3:
          RevokeRouteRequest(sim, st.FirstSection, st.SecondSection);
          break;
        default:
          break;
      }
    } else {
      PostNotice(sim, kNoticeWarning, "PAS OP: Afdeling Sturing werkt aan de beveiliging!");
      ClearPrompt(sim);
    }
    DrawTrainNumber(sim, st.FirstSection);
    DrawTrainNumber(sim, st.SecondSection);
    st.FirstSection = 0;
    st.SecondSection = 0;
    st.ClickedSection = 0;
    st.RouteRequestReady = 0;
    st.RouteMode = 0;
    DrawRouteModeLabel(sim);
  } else if (st.RouteMode == 0 && st.FirstSection != 0) {
    DrawFramed(sim, st.FirstSection, ColourGreen);
  }
  st.ClickedSection = 0;
}

void RequestRoute(Sim& sim, int from, int to) {
  Station& st = sim.st;
  const std::string& nameFrom = st.SectionName[from];
  const std::string& nameTo = st.SectionName[to];
  LogEvent(sim, kLogRoute, "gevraagd van " + nameFrom + " naar " + nameTo);
  Tell(sim, {.kind = SimEventKind::RouteRequested, .from = from, .to = to});

  const RouteRow* row = FindRoute(from, to);
  const std::string route = "Rijweg van spoor " + nameFrom + " naar spoor " + nameTo;
  if (row == nullptr) {
    Refuse(sim, from, to, route + " bestaat niet!");
    return;
  }

  const int start = StartSignal(st, from, to);
  const int end = EndSignal(st, from, to);
  const char* reason = nullptr;
  if (!RouteDirectionAllowed(*row, from, to)) reason = " kan maar in één richting.";
  if (st.SignalRouteState[start] > 0) reason = " is al ingesteld!";
  if (st.SignalBlockedFrom[start] > 0 || st.SignalBlockedTo[end] > 0) reason = " is verhinderd!";
  if (reason != nullptr) {
    const std::string message = route + reason;
    LogEvent(sim, kLogError, "GEWEIGERD! " + message);
    Refuse(sim, from, to, message);
    return;
  }

  if (st.PlanRequest == 1 && st.SectionTrainNumber[from] > 0 &&
      st.SectionTrainNumber[from] != st.PlanTrainNumber[st.PlanRequestLine]) {
    // The plan replaces this text with its own at once; it is never shown.
    Tell(sim, {.kind = SimEventKind::RouteRefused, .from = from, .to = to});
    st.MessageText = "test voor plok";
    st.MessageKind = kMessageError;
    return;
  }

  const std::string cannot = "Rijweg van " + nameFrom + " naar " + nameTo + " kan niet.";
  if (SwitchConflict(sim, from, to, row->flankGroups, cannot, " Conflict bij eiswissel ")) return;
  if (SwitchConflict(sim, from, to, row->switchGroups, cannot, " Conflict bij wissel ")) return;

  if (st.MessageKind != 0) return;

  const int opposing = OpposingSignal(st, from, to);
  if (opposing != 0 && (st.SignalRouteState[opposing] > 0 || st.SignalRouteEndCount[opposing] > 0)) {
    if (st.SignalRouteEndCount[opposing] > 0) {
      Refuse(sim, from, to, cannot + " Rijrichting strijdig bij sein " + std::to_string(st.SignalNumber[opposing]));
    } else {
      Refuse(sim, from, to, cannot + " Sein " + std::to_string(st.SignalNumber[opposing]) + " is al bediend!");
    }
    return;
  }
  if (const int facing = FacingRouteSignal(st, *row, from, to); facing != 0) {
    Refuse(sim, from, to, cannot + " Rijrichting strijdig bij sein " + std::to_string(st.SignalNumber[facing]));
    return;
  }
  if (const int headOn = HeadOnRouteSignal(st, *row, from, to); headOn != 0) {
    Refuse(sim, from, to, cannot + " Rijrichting strijdig bij sein " + std::to_string(st.SignalNumber[headOn]));
    return;
  }

  st.RouteOperation = 1;
  SetOrRevokeRoute(sim, from, to);
}

void RequestPath(Sim& sim, int from, int to) {
  sim.st.LastRouteEnd = 0;
  const std::vector<int>* via = FindTrainPath(from, to);
  if (via == nullptr) {
    RequestRoute(sim, from, to);
    return;
  }
  // Every link is requested, also after a refusal; a pending message keeps
  // the later links from being set.
  int start = from;
  for (const int next : *via) {
    RequestRoute(sim, start, next);
    start = next;
  }
  RequestRoute(sim, start, to);
}

}  // namespace zolmer
