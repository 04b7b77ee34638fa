// What the shift report is made of: the typed events of a session, gathered
// as they happen into occupations, routes, plan movements and mishaps.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/sim.h"

namespace zolmer {

// A box occupied from `from` to `to` (simulated seconds of the day).
struct Occupation {
  int section = 0;
  int train = 0;  // 0 when no number was known for it
  int from = 0;
  int to = 0;
};

// A box locked by a set route until the train reached it or the route went.
struct RouteShade {
  int section = 0;
  int from = 0;
  int to = 0;
};

// One line of the process plan, as the session left it.
struct Movement {
  int train = 0;
  int action = 0;  // the plan's code, as it stood when the line was last seen
  int planTime = 0;
  int from = 0;  // where the line started, before any part of the way was set
  int to = 0;
  int executed = -1;  // the right click that completed it (or, not done, the last one), seconds
  int reached = -1;   // the train's number reached `to`, seconds
  int delay = 0;      // minutes, as the plan counts them
  bool done = false;
  bool deleted = false;
};

// Something the operator should hear about, in time order.
struct Mishap {
  enum Kind { kRefusal, kBlockingPlaced, kBlockingRemoved, kRepair, kCall, kIncident };
  Kind kind = kRefusal;
  int at = 0;      // seconds
  int until = -1;  // seconds: repair ended, call confirmed; -1 not (yet)
  int item = 0;    // signal number of a blocking; 1 towards, 2 from in value
  int value = 0;
  std::string text;
};

class ShiftRecord final : public SimObserver {
 public:
  virtual ~ShiftRecord() = default;
  // The state just after start-up: the names, the trains standing.
  void Begin(const Sim& sim);
  void Observed(const SimEvent& event) override;
  // The state at the end: the lines still in the plan, open bars closed.
  void End(const Sim& sim);

  int start = 0;  // simulated seconds
  int end = 0;
  std::array<std::string, kSectionCount + 1> sectionNames;
  std::vector<Occupation> occupations;
  std::vector<RouteShade> routes;
  std::vector<Movement> movements;
  std::vector<Mishap> mishaps;
  bool trainInClosedTrack = false;
  bool dismissed = false;
  int allClear = -1;  // seconds, or -1

 private:
  void Occupy(int section, int train, int at);
  void Free(int section, int at);
  Movement* Executed(int train, int planTime);

  std::array<int, kSectionCount + 1> openOccupation_{};  // index in occupations, plus 1
  std::array<int, kSectionCount + 1> expected_{};        // train a started route brings to the box
  std::array<std::vector<int>, kSectionCount + 1> openRoutes_{};
  std::array<int, kSignalCount + 1> signalNumbers_{};
  // Lines right-clicked but not completed: where they began.
  std::vector<Movement> underway_;
  std::vector<std::size_t> unreached_;  // done movements whose train has not reached `to` yet
};

// The plan holds no line any more: every one was completed or deleted.
bool PlanComplete(const Station& st);

}  // namespace zolmer
