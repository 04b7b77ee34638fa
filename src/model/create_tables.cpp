/*
 * Brings the station's tables to their empty state and puts the starting trains into their
 * sections. The clearing goes through the field lists, while the trains come from one constant
 * table that also supplies the list of their sections. CreateTables has to run before
 * PlaceStartingTrains, or it would wipe the trains again.
 */
#include "model/create_tables.h"

#include <array>

namespace zolmer {
namespace {

// Uses the table's own Clear() where it has one, chosen at compile time; otherwise each element
// gets its empty value.
template <typename Table>
void Clear(Table& table) {
  if constexpr (requires { table.Clear(); }) {
    table.Clear();
  } else {
    for (auto& value : table) value = {};
  }
}

struct StartingTrain {
  int section;
  int number;
  int occupancy;
  int length;
  int speed;
};

// The first row puts train 802056 in section 18 with occupancy 3, length 6 and speed 140.
constexpr std::array<StartingTrain, 5> kStartingTrains{{
    {18, 802056, 3, 6, 140},
    {17, 17751, 3, 2, 140},
    {16, 802854, 3, 4, 140},
    {36, 6255, 1, 6, 130},
    {42, 85563, 1, 2, 120},
}};

}  // namespace

void CreateTables(Sim& sim) {
  Station& st = sim.st;
// A field added to one of these lists is cleared without a change here. The trailing dots take
// further arguments a list may pass.
#define ZOLMER_CLEAR(type, name, ...) Clear(st.name);
  ZOLMER_SECTION_FIELDS(ZOLMER_CLEAR)
  ZOLMER_SIGNAL_FIELDS(ZOLMER_CLEAR)
  ZOLMER_SWITCH_FIELDS(ZOLMER_CLEAR)
  ZOLMER_BUTTON_FIELDS(ZOLMER_CLEAR)
  ZOLMER_PLAN_FIELDS(ZOLMER_CLEAR)
  ZOLMER_COMM_FIELDS(ZOLMER_CLEAR)
#undef ZOLMER_CLEAR
#define ZOLMER_CLEAR_COMPLETED(type, name) Clear(st.CompletedLines.name);
  ZOLMER_PLAN_FIELDS(ZOLMER_CLEAR_COMPLETED)
#undef ZOLMER_CLEAR_COMPLETED
  Clear(st.DigitScratch);
  Clear(st.GlyphsA);
  Clear(st.GlyphsB);
}

std::array<int, 5> StartingTrainSections() {
  std::array<int, 5> sections{};
  for (std::size_t i = 0; i < kStartingTrains.size(); ++i) sections[i] = kStartingTrains[i].section;
  return sections;
}

void PlaceStartingTrains(Sim& sim) {
  Station& st = sim.st;
  for (const StartingTrain& train : kStartingTrains) {
    st.SectionTrainNumber[train.section] = train.number;
    st.SectionOccupancy[train.section] = train.occupancy;
    st.SectionTrainLength[train.section] = train.length;
    st.SectionTrainSpeed[train.section] = train.speed;
  }
}

}  // namespace zolmer
