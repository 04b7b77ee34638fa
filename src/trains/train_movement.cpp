#include "trains/train_movement.h"

#include <array>
#include <cstdint>

#include "display/describer.h"
#include "display/switch_drawing.h"
#include "model/sim_events.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

// A due time takes effect once it is set and the clock, read afresh, has passed it.
bool Due(const Sim& sim, Millis at) {
  return at > 0 && at < sim.io.Clock();
}

// Told when a box goes from free to occupied (or back), with the number it
// shows; the boxes a train only passes through show none.
void Occupied(Sim& sim, int s, int train) {
  if (sim.st.SectionOccupancy[s] == 1) Tell(sim, {.kind = SimEventKind::SectionOccupied, .item = s, .train = train});
}

// The boxes at the far end of the open line: a train that clears one has left.
bool LastOnOpenLine(int s) {
  return s == 1 || s == 3 || s == 48;
}

void Cleared(Sim& sim, int s) {
  const int train = sim.st.SectionTrainNumber[s];
  Tell(sim, {.kind = SimEventKind::SectionCleared, .item = s, .train = train});
  if (LastOnOpenLine(s)) Tell(sim, {.kind = SimEventKind::TrainLeft, .item = s, .train = train});
}

void EmptyElements(Station& st, int g) {
  // Record 0 belongs to the one route without a start signal; a section end
  // without a signal must not touch it.
  if (g > 0) st.SignalRouteElements[g].clear();
}

// Stores when the head reaches and the tail clears every element of the route
// set from signal g.
void StartTrain(Sim& sim, int g, bool rightwards) {
  Station& st = sim.st;
  const int s = st.SignalRouteFrom[g];
  Millis t = sim.io.Clock() + kDepartureDelayMillis;
  const Millis element = ElementMillis(st.SectionTrainSpeed[s]);
  if (st.SectionTrainLength[s] == 0) st.SectionTrainLength[s] = kDefaultTrainLength;
  // Head entry plus the length in elements: (f + h) x 5000 with h = length x f.
  const Millis hold = element * (1 + st.SectionTrainLength[s]);
  const std::string& groups = st.SignalRouteElements[g];
  Tell(sim, {.kind = SimEventKind::TrainStarted,
             .item = g,
             .train = st.SectionTrainNumber[s] != 0 ? st.SectionTrainNumber[s] : st.SectionAnnouncedNumber[s],
             .from = s,
             .to = st.SignalRouteTo[g],
             .text = groups});
  for (std::size_t k = 0; k + 2 < groups.size(); k += 3) {
    const int n = (groups[k] - '0') * 10 + (groups[k + 1] - '0');
    const int kind = groups[k + 2] - '0';
    if (kind == 0 || kind == 1) {
      st.SwitchEnterDue.Set(n, t + element);
      if (st.SectionLeaveDue[s] == 0) st.SectionLeaveDue.Set(s, t + hold);
      st.SwitchLeaveDue.Set(n, t + hold);
      t = st.SwitchEnterDue[n];
    } else {
      st.SectionEnterDue.Set(n, t + element);
      st.SectionLeaveDue.Set(n, t + hold);
      t = st.SectionEnterDue[n];
    }
  }
  st.SectionEnterDue.Set(st.SignalRouteTo[g], t + element);
  st.SectionAnnouncedNumber[s] = 0;
  st.SignalRouteState.Set(rightwards ? st.SectionRightSignal[s] : st.SectionLeftSignal[s], 2);
}

bool CanStartFrom(const Station& st, int g) {
  return g > 0 && st.SignalRouteFrom[g] > 0 && st.SignalAspect[g] > 0 && !st.SignalRouteElements[g].empty();
}

struct Entry {
  int from;        // PlanFrom of the line
  int placed;      // section the train appears in
  int locked;      // section that must carry no route lock
  int endSignal;   // signal row whose route-end count is raised, 0 for none
  bool announced;  // only for announced arrivals, which the entry consumes
};

constexpr std::array<Entry, 5> kEntries{{
    {45, 43, 45, 65, true},
    {10, 4, 10, 1, true},
    {7, 2, 7, 4, true},
    {24, 24, 24, 0, false},
    {12, 12, 12, 0, false},
}};

// The entry that serves the lines from box `from`, or -1.
int EntryOf(int from) {
  for (std::size_t k = 0; k < kEntries.size(); ++k) {
    if (kEntries[k].from == from) return static_cast<int>(k);
  }
  return -1;
}

// Looks through a const Station, so the write counts stay unchanged until it
// enters a train.
void TryEntry(Sim& sim, int i, const Entry& e) {
  Station& st = sim.st;
  const Station& plan = st;
  if (!(plan.PlanStartTime[i] - 1 < st.SimTime) || plan.SectionOccupancy[e.placed] != 0) return;
  if (plan.SectionRouteLock[e.locked] != 0) return;
  int* lastDepot = e.from == 24 ? &st.LastDepotNumber24 : e.from == 12 ? &st.LastDepotNumber12 : nullptr;
  if (e.announced ? plan.PlanAction[i] != 4 : plan.PlanTrainNumber[i] == *lastDepot) return;

  sim.io.Print("\a");
  ++st.SectionOccupancy[e.placed];
  Occupied(sim, e.placed, plan.PlanTrainNumber[i]);
  if (e.announced) {
    ++st.SignalRouteEndCount[e.endSignal];
    DrawSignal(sim, e.endSignal);
    st.PlanAction[i] = 0;
  }
  st.SectionAnnouncedNumber[e.placed] = plan.PlanTrainNumber[i];
  st.SectionTrainNumber[e.placed] = plan.PlanTrainNumber[i];
  st.SectionTrainLength[e.placed] = plan.PlanTrainLength[i];
  st.SectionTrainSpeed[e.placed] = plan.PlanSpeed[i];
  DrawTrainNumber(sim, e.placed);
  Tell(sim, {.kind = SimEventKind::TrainEntered, .item = e.placed, .train = st.SectionTrainNumber[e.placed]});
  if (e.announced) {
    st.PlanTrainEntered[i] = 1;
    ShowTab(sim);
  } else {
    *lastDepot = st.SectionTrainNumber[e.placed];
  }
}

void TryLine(Sim& sim, int i) {
  const int k = EntryOf(static_cast<const Station&>(sim.st).PlanFrom[i]);
  if (k >= 0) TryEntry(sim, i, kEntries[static_cast<std::size_t>(k)]);
}

// What the choice of candidate lines depends on.
std::uint64_t PlanWrites(const Station& st) {
  return st.PlanFrom.Writes() + st.PlanStartTime.Writes() + st.PlanAction.Writes();
}

// The lines whose entry TryEntry may make: from an entry box, their start
// time reached and, for an announced arrival, still announced. For any other
// line TryEntry returns before it changes anything.
void CollectCandidates(const Station& st, EntryCandidates& c) {
  c.planWrites = PlanWrites(st);
  c.simTime = st.SimTime;
  c.count = 0;
  for (int i = 1; i <= kPlanLineCount; ++i) {
    const int k = EntryOf(st.PlanFrom[i]);
    if (k < 0 || !(st.PlanStartTime[i] - 1 < st.SimTime)) continue;
    if (kEntries[static_cast<std::size_t>(k)].announced && st.PlanAction[i] != 4) continue;
    c.line[static_cast<std::size_t>(c.count)] = i;
    c.entry[static_cast<std::size_t>(c.count)] = k;
    ++c.count;
  }
}

bool EntryOpen(const Station& st, const Entry& e) {
  return st.SectionOccupancy[e.placed] == 0 && st.SectionRouteLock[e.locked] == 0;
}

// Guards: nothing can enter while every entry box is taken or locked, and only
// the candidate lines can enter otherwise; they are tried in line order. When
// an entry changes the plan (or a drawing reads it for writing), the lines
// after it are tried one by one as without the guard.
void EnterAtEdges(Sim& sim) {
  Station& st = sim.st;
  const Station& cst = st;
  if (StepMayAct(st, false)) {
    for (int i = 1; i <= kPlanLineCount; ++i) TryLine(sim, i);
    return;
  }
  bool anyOpen = false;
  for (const Entry& e : kEntries) anyOpen = anyOpen || EntryOpen(cst, e);
  if (!anyOpen) return;
  EntryCandidates& c = st.EntryLines;
  if (c.planWrites != PlanWrites(cst) || c.simTime != cst.SimTime) CollectCandidates(cst, c);
  for (int k = 0; k < c.count; ++k) {
    const int i = c.line[static_cast<std::size_t>(k)];
    const Entry& e = kEntries[static_cast<std::size_t>(c.entry[static_cast<std::size_t>(k)])];
    // TryEntry itself would return at once.
    if (!EntryOpen(cst, e)) continue;
    TryEntry(sim, i, e);
    if (c.planWrites != PlanWrites(cst)) {
      for (int j = i + 1; j <= kPlanLineCount; ++j) TryLine(sim, j);
      return;
    }
  }
}

// A run on the open line may start when its from box holds a train and its
// to box is free with no entry pending.
bool RunReady(const Station& st, int from, int to) {
  return st.SectionOccupancy[from] > 0 && st.SectionOccupancy[to] == 0 && st.SectionEnterDue[to] == 0;
}

void CopyTrain(Station& st, int from, int to) {
  st.SectionAnnouncedNumber[to] = st.SectionAnnouncedNumber[from];
  st.SectionTrainNumber[to] = st.SectionTrainNumber[from];
  st.SectionTrainLength[to] = st.SectionTrainLength[from];
  st.SectionTrainSpeed[to] = st.SectionTrainSpeed[from];
}

// Runs 5 to 8: an arrival moves on from an approach box.
void Approach(Sim& sim, int from, int to, Millis base, int spread) {
  Station& st = sim.st;
  if (!RunReady(st, from, to)) return;
  st.SectionEnterDue.Set(to, sim.io.Clock() + base + sim.io.Random(spread));
  st.SectionLeaveDue.Set(from, st.SectionEnterDue[to] + 500);
  CopyTrain(st, from, to);
  // The entry box shows the arriving number already while it is on its way.
  if (from == 43 && st.SectionOccupancy[45] == 0) st.SectionTrainNumber[45] = st.SectionTrainNumber[from];
  DrawTrainNumber(sim, from);
}

}  // namespace

Millis ElementMillis(int speed) {
  if (speed <= 0) return kElementMillis;
  return (kElementMillis * 140 + speed / 2) / speed;
}

// Looks through a const Station, so that its looking is not taken for a change.
void StartDepartures(Sim& sim) {
  Station& st = sim.st;
  const Station& cst = st;
  st.DeparturesSeen = InputsOf(st);
  for (int i = 1; i <= kSectionCount; ++i) {
    if (cst.SectionOccupancy[i] <= 0) continue;
    if (cst.SectionDepartureTime[i] > 0 && cst.SectionDepartureTime[i] > cst.SimTime) continue;
    const int right = cst.SectionRightSignal[i];
    if (CanStartFrom(cst, right)) {
      StartTrain(sim, right, true);
      EmptyElements(st, right);
      // A single unit cannot also leave the other way.
      if (cst.SectionOccupancy[i] == 1) EmptyElements(st, cst.SectionLeftSignal[i]);
    }
    const int left = cst.SectionLeftSignal[i];
    if (CanStartFrom(cst, left)) {
      StartTrain(sim, left, false);
      if (cst.SectionOccupancy[i] == 1) EmptyElements(st, cst.SectionRightSignal[i]);
      EmptyElements(st, left);
    }
  }
}

// Guards: each of the six sweeps acts only on rows whose time the clock has
// passed, so it is skipped while the clock, read just before it, has not
// passed the earliest time of its table; a sweep that runs may make rows of a
// later table due, and their writes lower that table's bound first.
void SweepDueTimes(Sim& sim) {
  Station& st = sim.st;
  SweepDue(st, st.SignalEndReleaseTime, sim.io.Clock(), [&](int g) {
    if (!Due(sim, st.SignalEndReleaseTime[g])) return;
    --st.SignalRouteEndCount[g];
    DrawSignal(sim, g);
    st.SignalEndReleaseTime.Set(g, 0);
  });
  SweepDue(st, st.SignalReleaseTime, sim.io.Clock(), [&](int g) {
    if (!Due(sim, st.SignalReleaseTime[g])) return;
    st.SignalApproachLocked[g] = 0;
    st.SignalReleaseTime.Set(g, 0);
    DrawSignal(sim, g);
  });
  SweepDue(st, st.SectionEnterDue, sim.io.Clock(), [&](int s) {
    if (!Due(sim, st.SectionEnterDue[s])) return;
    ++st.SectionOccupancy[s];
    Occupied(sim, s, st.SectionTrainNumber[s]);
    --st.SectionRouteLock[s];
    for (const int g : {st.SectionLeftSignal[s], st.SectionRightSignal[s]}) {
      if (g > 0 && st.SignalRouteEndCount[g] > 0) {
        --st.SignalRouteEndCount[g];
        DrawSignal(sim, g);
      }
    }
    DrawTrainNumber(sim, s);
    st.SectionEnterDue.Set(s, 0);
  });
  SweepDue(st, st.SwitchEnterDue, sim.io.Clock(), [&](int w) {
    if (!Due(sim, st.SwitchEnterDue[w])) return;
    ++st.SwitchOccupancy[w];
    --st.SwitchRouteLock[w];
    DrawSwitch(sim, w);
    st.SwitchEnterDue.Set(w, -1);
  });
  SweepDue(st, st.SwitchLeaveDue, sim.io.Clock(), [&](int w) {
    if (!Due(sim, st.SwitchLeaveDue[w])) return;
    --st.SwitchOccupancy[w];
    DrawSwitch(sim, w);
    st.SwitchLeaveDue.Set(w, -1);
  });
  SweepDue(st, st.SectionLeaveDue, sim.io.Clock(), [&](int s) {
    if (!Due(sim, st.SectionLeaveDue[s])) return;
    --st.SectionOccupancy[s];
    if (st.SectionOccupancy[s] == 0) Cleared(sim, s);
    if (st.SectionOccupancy[s] == 0) st.SectionTrainNumber[s] = 0;
    DrawTrainNumber(sim, s);
    st.SectionLeaveDue.Set(s, 0);
  });
}

// Looks through a const Station, so that its looking is not taken for a change.
void MoveEdgeTraffic(Sim& sim) {
  Station& st = sim.st;
  const Station& cst = st;
  st.EdgesSeen = InputsOf(st);
  EnterAtEdges(sim);

  const Millis now = sim.io.Clock();
  if (RunReady(st, 9, 3) && cst.SwitchOccupancy[1] == 0) {
    st.SectionEnterDue.Set(3, now + 10000);
    st.SectionLeaveDue.Set(9, now + 15000 + sim.io.Random(10000));
    st.SectionLeaveDue.Set(3, now + 25000 + sim.io.Random(5000));
    st.SectionTrainNumber[3] = st.SectionTrainNumber[9];
    DrawTrainNumber(sim, 3);
  }
  if (RunReady(st, 6, 1) && cst.SwitchOccupancy[13] == 0) {
    st.SectionEnterDue.Set(1, now + 10000);
    st.SectionLeaveDue.Set(6, now + 15000);
    st.SectionLeaveDue.Set(1, now + 25000);
    st.SectionTrainNumber[1] = st.SectionTrainNumber[6];
    DrawTrainNumber(sim, 1);
  }
  if (RunReady(st, 46, 47) && cst.SwitchOccupancy[74] == 0) {
    st.SectionEnterDue.Set(47, now + 20000);
    st.SectionLeaveDue.Set(46, now + 25000);
    st.SectionTrainNumber[47] = st.SectionTrainNumber[46];
    st.SectionTrainNumber[46] = 0;
    DrawTrainNumber(sim, 46);
    DrawTrainNumber(sim, 47);
  }
  if (RunReady(st, 47, 48)) {
    st.SectionEnterDue.Set(48, now + 20000);
    st.SectionLeaveDue.Set(47, now + 25000);
    st.SectionLeaveDue.Set(48, now + 25000);
    st.SectionAnnouncedNumber[48] = st.SectionAnnouncedNumber[47];
    st.SectionTrainNumber[48] = st.SectionTrainNumber[47];
    st.SectionTrainNumber[47] = 0;
    DrawTrainNumber(sim, 47);
    DrawTrainNumber(sim, 48);
  }
  Approach(sim, 2, 7, 30000, 15000);
  Approach(sim, 4, 10, 30000, 15000);
  Approach(sim, 43, 44, 20000, 10000);
  Approach(sim, 44, 45, 20000, 10000);
}

}  // namespace zolmer
