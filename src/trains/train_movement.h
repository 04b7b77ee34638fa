// Trains on the layout: departures over cleared routes, the timed occupancy
// and release of every element, entries at the layout's edges and the runs on
// the open line.
#pragma once

#include "model/sim.h"

namespace zolmer {

inline constexpr Millis kElementMillis = 5000;
inline constexpr Millis kDepartureDelayMillis = 1000;
inline constexpr int kDefaultTrainLength = 2;

// One element's time at this speed: 5000 ms x 140 / speed, rounded to the
// nearest millisecond once, so every later time is a whole multiple of it
// (140 km/h 5000 ms, 130 5385, 120 5833, 100 7000, 80 8750). A speed of 0 or
// less runs as 140.
Millis ElementMillis(int speed);

// The steps of the pass, each behind its guard, which is checked before the
// call; the sweeps after them run once the guard lets them.
void StartDepartures(Sim& sim);
void SweepDueTimes(Sim& sim);
void MoveEdgeTraffic(Sim& sim);

// Guard: a train starts only over a signal that shows proceed, and only after
// something the sweep reads has changed since it last ran.
inline void DepartTrains(Sim& sim) {
  if (StepMayAct(sim.st, DeparturesMayStart(sim.st))) StartDepartures(sim);
}

// Guards: each of the six sweeps acts only on rows whose time the clock has
// passed; none runs while the clock has passed no table's earliest time.
inline void ApplyDueTimes(Sim& sim) {
  const Station& st = sim.st;
  const Millis now = sim.io.Clock();
  const bool noneDue = st.SignalEndReleaseTime.NoneDue(now) && st.SignalReleaseTime.NoneDue(now) &&
                       st.SectionEnterDue.NoneDue(now) && st.SwitchEnterDue.NoneDue(now) &&
                       st.SwitchLeaveDue.NoneDue(now) && st.SectionLeaveDue.NoneDue(now);
  if (StepMayAct(st, !noneDue)) SweepDueTimes(sim);
}

// Guard: nothing moves at the edges until something the step reads has
// changed since it last ran.
inline void EdgeTraffic(Sim& sim) {
  if (StepMayAct(sim.st, EdgeTrafficMayMove(sim.st))) MoveEdgeTraffic(sim);
}

}  // namespace zolmer
