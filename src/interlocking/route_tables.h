// The route table and the train path table: their rows and the look-ups.
#pragma once

#include <string>
#include <vector>

#include "model/sim.h"

namespace zolmer {

// One three-digit group: an element number and its code (0 or 1 a switch in
// that position, 2 a section passed; in a flank field the code is the position).
struct RouteGroup {
  int number;
  int code;
};

struct RouteRow {
  int FromSection;
  int ToSection;
  // The group fields, taken apart once; the flank placeholder "000" is left out.
  std::vector<RouteGroup> switchGroups;
  std::vector<RouteGroup> flankGroups;
};

// Groups of a group field in stored order, three digits each.
std::vector<RouteGroup> RouteGroups(const std::string& text);

// The first row joining a and b in either direction; nullptr when none.
const RouteRow* FindRoute(int a, int b);
bool RouteDirectionAllowed(const RouteRow& row, int from, int to);
// The intermediate sections of the first path row from F to T; nullptr when none.
const std::vector<int>* FindTrainPath(int from, int to);

// All rows in stored order (for checks that walk the whole table).
const std::vector<RouteRow>& AllRoutes();

}  // namespace zolmer
