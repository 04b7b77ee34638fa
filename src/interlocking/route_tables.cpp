// Both tables are taken apart once from the built-in block, in stored order;
// lookups go through an index that keeps the first matching row, as a scan
// from the top would.
#include "interlocking/route_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "model/builtin_tables.h"

namespace zolmer {
namespace {

// Stands in the first column after the last row and ends both reading loops.
constexpr int kSentinel = 999;

// A group field: its digits, without blanks or a trailing comment.
std::string Digits(TableReader& reader) {
  const std::string item = reader.String();
  std::size_t begin = 0;
  while (begin < item.size() && item[begin] == ' ') ++begin;
  // Stops at the first character that is no digit: " 071 x" gives "071". A field without digits
  // gives an empty text and so no groups.
  std::size_t end = begin;
  while (end < item.size() && item[end] >= '0' && item[end] <= '9') ++end;
  return item.substr(begin, end - begin);
}

struct PathRow {
  int from;
  int to;
  std::vector<int> via;
};

// The indexes hold positions, not pointers, because the row vectors still grow and move while they
// are filled.
struct Tables {
  std::vector<RouteRow> routes;
  std::vector<PathRow> paths;
  // Row index + 1 by (lo, hi) and by (from, to); 0 = none.
  std::array<std::array<int, kSectionCount + 1>, kSectionCount + 1> routeIndex{};
  std::array<std::array<int, kSectionCount + 1>, kSectionCount + 1> pathIndex{};
};

bool InRange(int s) {
  return s >= 1 && s <= kSectionCount;
}

Tables BuildTables() {
  Tables t;
  TableReader routes(Table::Routes);
  for (;;) {
    RouteRow row;
    row.FromSection = routes.Number();
    if (row.FromSection == kSentinel) break;
    row.ToSection = routes.Number();
    row.switchGroups = RouteGroups(Digits(routes));
    for (const RouteGroup& g : RouteGroups(Digits(routes))) {
      if (g.number != 0) row.flankGroups.push_back(g);
    }
    // A minus sign only bars a direction, so the index drops it while the row keeps it for
    // RouteDirectionAllowed.
    const int lo = std::abs(row.FromSection), hi = std::abs(row.ToSection);
    if (InRange(lo) && InRange(hi)) {
      // FindRoute looks under the lower number first, so a row must name its lower section first
      // to be found.
      int& slot = t.routeIndex[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)];
      // The row is not pushed yet, so size() is the place it will get.
      if (slot == 0) slot = static_cast<int>(t.routes.size()) + 1;
    }
    t.routes.push_back(std::move(row));
  }
  TableReader paths(Table::Paths);
  for (;;) {
    PathRow row;
    row.from = paths.Number();
    if (row.from == kSentinel) break;
    row.to = paths.Number();
    const std::string via = Digits(paths);
    // Two digits to a section: "0512" gives 5 and 12, and an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < via.size(); i += 2) row.via.push_back(std::atoi(via.substr(i, 2).c_str()));
    if (InRange(row.from) && InRange(row.to)) {
      int& slot = t.pathIndex[static_cast<std::size_t>(row.from)][static_cast<std::size_t>(row.to)];
      if (slot == 0) slot = static_cast<int>(t.paths.size()) + 1;
    }
    t.paths.push_back(std::move(row));
  }
  return t;
}

// Built at the first look-up and unchanged after that, so the pointers the look-ups return stay
// valid.
const Tables& TheTables() {
  static const Tables tables = BuildTables();
  return tables;
}

}  // namespace

std::vector<RouteGroup> RouteGroups(const std::string& text) {
  std::vector<RouteGroup> groups;
  // "071122" gives 7 with code 1 and 12 with code 2; one or two digits left over are ignored.
  for (std::size_t i = 0; i + 2 < text.size(); i += 3) {
    groups.push_back({(text[i] - '0') * 10 + (text[i + 1] - '0'), text[i + 2] - '0'});
  }
  return groups;
}

const RouteRow* FindRoute(int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  if (lo == hi || !InRange(lo) || !InRange(hi)) return nullptr;
  const Tables& t = TheTables();
  const int index = t.routeIndex[static_cast<std::size_t>(lo)][static_cast<std::size_t>(hi)];
  return index == 0 ? nullptr : &t.routes[static_cast<std::size_t>(index - 1)];
}

// The end section must match with its sign: a row of 3 and -8 allows 8 to 3 but not 3 to 8.
bool RouteDirectionAllowed(const RouteRow& row, int from, int to) {
  if (from > to) return row.FromSection == to;
  return row.ToSection == to;
}

// Unlike routes, paths have a direction: 3 to 8 and 8 to 3 are separate entries. A path without
// intermediate sections gives an empty vector, not nullptr.
const std::vector<int>* FindTrainPath(int from, int to) {
  if (!InRange(from) || !InRange(to)) return nullptr;
  const Tables& t = TheTables();
  const int index = t.pathIndex[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
  return index == 0 ? nullptr : &t.paths[static_cast<std::size_t>(index - 1)].via;
}

const std::vector<RouteRow>& AllRoutes() {
  return TheTables().routes;
}

}  // namespace zolmer
