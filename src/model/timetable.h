// The built-in timetable, loaded into the process plan at start-up.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

struct Composition {
  std::string_view label;  // 11 signs, trailing blanks included
  int length;              // units
};

// The composition of a timetable type code 0..21; codes outside get an empty
// label and length 0.
Composition CompositionOfType(int type);

void LoadTimetable(Sim& sim);

}  // namespace zolmer
