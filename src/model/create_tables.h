// Creation of the station's tables and the trains that stand in it at start.
#pragma once

#include <array>

#include "model/sim.h"

namespace zolmer {

// Every table at its size, every field 0 and every string empty.
void CreateTables(Sim& sim);

// The five trains standing in the station when the simulation starts.
void PlaceStartingTrains(Sim& sim);
// Their sections, in the order they are placed.
std::array<int, 5> StartingTrainSections();

}  // namespace zolmer
