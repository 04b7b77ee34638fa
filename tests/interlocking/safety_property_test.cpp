// Random operator commands over a long run, with the safety rules of the
// interlocking checked after every pass against the route table as written in
// the station data (read here on its own, not through the code under test).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

struct Route {
  int lo, hi;
  std::vector<std::pair<int, int>> switches;  // switch, position
  bool leftwards, rightwards;
};

std::vector<Route> ReadRouteTable() {
  std::ifstream in(ZOLMER_STATION_TXT);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind("5,12,", 0) != 0) ++i;
  std::vector<Route> routes;
  for (; i < lines.size() && lines[i].rfind("999,", 0) != 0; ++i) {
    std::stringstream row(lines[i]);
    std::string from, to, groups;
    std::getline(row, from, ',');
    std::getline(row, to, ',');
    std::getline(row, groups, ',');
    Route r{std::abs(std::stoi(from)), std::abs(std::stoi(to)), {}, from[0] != '-', to[0] != '-'};
    for (std::size_t g = 0; g + 2 < groups.size(); g += 3) {
      const int code = groups[g + 2] - '0';
      if (code <= 1) r.switches.push_back({std::stoi(groups.substr(g, 2)), code});
    }
    routes.push_back(r);
  }
  return routes;
}

class SafetyProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    routes = ReadRouteTable();
    ASSERT_GT(routes.size(), 150U);
    for (std::size_t i = 0; i < routes.size(); ++i) {
      if (!byPair.count({routes[i].lo, routes[i].hi})) byPair[{routes[i].lo, routes[i].hi}] = i;
    }
  }

  const Route* RouteOf(int from, int to) const {
    const auto it = byPair.find({std::min(from, to), std::max(from, to)});
    return it == byPair.end() ? nullptr : &routes[it->second];
  }

  // (a) a locked or occupied switch keeps its commanded position;
  // (b) a signal at proceed has its route switches in place, locked and free;
  // (c) no two set routes need one switch in different positions.
  struct Before {
    // Commanded position of every switch held at the start of a pass, -1 for free ones.
    std::array<int, kSwitchCount + 1> held{};
    // A train was due to reach the switch: it may do so after this pass's signal update.
    std::array<bool, kSwitchCount + 1> entryDue{};
  };

  static Before Snapshot(const Station& st) {
    Before b;
    for (int w = 1; w <= kSwitchCount; ++w) {
      const bool locked = st.SwitchRouteLock[w] > 0 || st.SwitchTimeLock[w] > 0 || st.SwitchOccupancy[w] > 0;
      b.held[static_cast<std::size_t>(w)] = locked ? st.SwitchPosition[w] : -1;
      b.entryDue[static_cast<std::size_t>(w)] = st.SwitchEnterDue[w] > 0;
    }
    return b;
  }

  void CheckPass(const Before& before, const Station& st, Millis clock) {
    for (int w = 1; w <= kSwitchCount; ++w) {
      const int position = before.held[static_cast<std::size_t>(w)];
      if (position >= 0) {
        ASSERT_EQ(st.SwitchPosition[w], position) << "switch " << w << " at " << clock;
      }
    }
    std::array<int, kSwitchCount + 1> needed;
    needed.fill(-1);
    for (int g = 0; g <= kSignalCount; ++g) {
      if (st.SignalRouteState[g] <= 0 && st.SignalAspect[g] == 0) continue;
      const Route* r = RouteOf(st.SignalRouteFrom[g], st.SignalRouteTo[g]);
      if (st.SignalAspect[g] == 1) {
        ASSERT_NE(r, nullptr) << "signal " << g << " at proceed without a route";
        for (const auto& [w, p] : r->switches) {
          ASSERT_EQ(st.SwitchActualPosition[w], p) << "signal " << g << " switch " << w << " at " << clock;
          ASSERT_EQ(st.SwitchPosition[w], p) << "signal " << g << " switch " << w;
          // The train movement runs after the signal update: a switch its
          // train reached in this very pass drops the signal in the next one.
          const bool enteredNow = before.entryDue[static_cast<std::size_t>(w)] && st.SwitchEnterDue[w] == -1;
          if (!enteredNow) {
            ASSERT_GT(st.SwitchRouteLock[w], 0) << "signal " << g << " switch " << w << " at " << clock;
            ASSERT_EQ(st.SwitchOccupancy[w], 0) << "signal " << g << " switch " << w << " at " << clock;
          }
        }
      }
      if (st.SignalRouteState[g] > 0 && r != nullptr) {
        for (const auto& [w, p] : r->switches) {
          ASSERT_TRUE(needed[static_cast<std::size_t>(w)] == -1 || needed[static_cast<std::size_t>(w)] == p)
              << "two routes need switch " << w << " differently at " << clock;
          needed[static_cast<std::size_t>(w)] = p;
        }
      }
    }
  }

  std::vector<Route> routes;
  std::map<std::pair<int, int>, std::size_t> byPair;
};

TEST_F(SafetyProperty, RandomCommandsNeverBreakTheInterlocking) {
  TestSim t;
  Station& st = t.st();
  std::mt19937 random(20261222);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto clickAt = [&](int x, int y) {
    t.io->SetMouse(x, y, 1);
    t.Passes(1);
    t.io->SetMouse(x, y, 0);
    t.Passes(1);
  };
  const std::string modeKeys[] = {ScanKey(kScanF1), ScanKey(kScanF2), ScanKey(kScanF3), ScanKey(kScanF5),
                                  ScanKey(kScanF6)};
  int set = 0, cleared = 0;
  for (int command = 0; command < 1200; ++command) {
    const int kind = pick(10);
    if (kind < 2) {
      t.io->QueueKey(modeKeys[pick(kind == 0 ? 3 : 5)]);
    } else if (kind < 7) {
      // Mostly the two ends of a route of the table, sometimes any section.
      const Route& r = routes[static_cast<std::size_t>(pick(static_cast<int>(routes.size())))];
      const bool forward = pick(2) == 0;
      const int s = pick(4) == 0 ? 1 + pick(kSectionCount) : (forward ? r.lo : r.hi);
      const int s2 = forward ? r.hi : r.lo;
      clickAt(st.SectionLabelX[s] + 10, st.SectionLabelY[s] + 2);
      if (pick(3) > 0) {
        t.io->QueueKey(ScanKey(pick(4) == 0 ? kScanF3 : kScanF1));
        clickAt(st.SectionLabelX[s2] + 10, st.SectionLabelY[s2] + 2);
      }
    } else if (kind < 8) {
      const int g = 1 + pick(kSignalCount);
      clickAt(st.SignalX[g], st.SignalY[g]);
    } else {
      // Trains by hand: a unit appears on or leaves a section or a switch.
      if (pick(2) == 0) {
        const int s = 1 + pick(kSectionCount);
        st.SectionOccupancy[s] = st.SectionOccupancy[s] > 0 ? 0 : 1;
      } else {
        const int w = 1 + pick(kSwitchCount);
        st.SwitchOccupancy[w] = st.SwitchOccupancy[w] > 0 ? 0 : 1;
      }
    }
    const int passes = pick(6) == 0 ? pick(7000) : pick(50);
    for (int p = 0; p < passes; ++p) {
      const Before snapshot = Snapshot(st);
      t.Passes(1);
      CheckPass(snapshot, st, t.io->Clock());
      if (HasFatalFailure()) return;
    }
    for (int g = 1; g <= kSignalCount; ++g) {
      set += st.SignalRouteState[g] > 0 ? 1 : 0;
      cleared += st.SignalAspect[g];
    }
  }
  // The run must have exercised the interlocking, not just idled.
  EXPECT_GT(set, 100);
  EXPECT_GT(cleared, 20);
}

}  // namespace
}  // namespace zolmer
