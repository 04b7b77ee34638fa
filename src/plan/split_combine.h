// Splitting a train standing in a station track into parts and combining the
// parts again: only the unit count of the selected section changes.
#pragma once

#include "model/sim.h"

namespace zolmer {

// Station tracks; the open-line and edge sections refuse both operations.
inline constexpr int kFirstStationTrack = 11;
inline constexpr int kLastStationTrack = 42;

// Served by the plan tab's button step, split first: each acts only while its
// button ("   SPLITSEN   ", "  COMBINEREN  ") is pressed and a section is
// selected (FirstSection > 0), and then ends the selection.
void SplitTrain(Sim& sim);
void CombineTrains(Sim& sim);

}  // namespace zolmer
