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

void DepartTrains(Sim& sim);
void ApplyDueTimes(Sim& sim);
void EdgeTraffic(Sim& sim);

}  // namespace zolmer
