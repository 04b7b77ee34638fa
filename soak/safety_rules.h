// The safety rules of the interlocking, checked from outside: the route table
// is read here on its own from the station text, and only the state tables are
// looked at, so a fault in the interlocking cannot hide itself from the check.
//
//   (a) a switch that is route-locked, time-locked or carries a train is never
//       commanded to another position (the hand keys excepted); each command
//       is judged against the state at the moment it is made, so a switch
//       freed and thrown in the same pass is lawful;
//   (b) a signal at proceed has every switch of its route in position, commanded
//       there, route-locked and free; it may lag by one pass, as the step order
//       of a pass gives (the signals are updated before the trains move);
//   (c) no two routes set at once need one switch in different positions;
//   (e) no two routes that each have a start signal are set in opposite
//       directions over a common section or switch (the spare record 0
//       sends no train and is left out);
//   (d) the log is well formed: whole lines, a start line, valid stamps that
//       never go back, known kinds, the end line and nothing after it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/sim.h"
#include "model/station.h"

namespace zolmer {

struct RuleRoute {
  int lo = 0;
  int hi = 0;
  std::vector<std::pair<int, int>> switches;  // switch, position
  std::vector<int> sections;                  // passed through, end excluded
};

// The route rows of the station text, in stored order.
const std::vector<RuleRoute>& RuleRoutes();

class SafetyRules final : public SwitchCommandWatch {
 public:
  SafetyRules();
  SafetyRules(const SafetyRules&) = delete;
  SafetyRules& operator=(const SafetyRules&) = delete;
  ~SafetyRules() = default;

  // Rule (a) at the moment of a switch command; set as the Sim's switchWatch.
  void Commanded(const Station& st, int w, int position) override;

  // Takes the state a run starts from (after start-up); no rule is checked.
  void Start(const Station& st);
  // Checks rules (a) to (c) against the state after a pass. handKey is the
  // switch a hand key threw in that pass (0 for none). Returns "" or the
  // first broken rule in words.
  std::string AfterPass(const Station& st, int handKey);

  std::uint64_t checks() const { return checks_; }

 private:
  const RuleRoute* RouteOf(int from, int to) const;
  std::string HeadOnRoutes(const Station& st) const;

  std::array<int, kSwitchCount + 1> heldPosition_{};  // -1 when not held
  std::array<int, kSignalCount + 1> unsafeFor_{};     // passes a proceed aspect has been unsafe
  std::array<int, kSwitchCount + 1> needed_{};
  std::array<bool, kSwitchCount + 1> commanded_{};  // commanded in this pass
  std::string commandBroken_;                       // the first bad command of this pass
  std::vector<int> pairIndex_;                      // (lo, hi) -> first route row + 1, 0 for none
  std::uint64_t checks_ = 0;
};

// The switch a key throws by hand, 0 for other keys.
int HandThrownSwitch(std::string_view key);

// Reads the log as it grows; lines are checked once they are whole.
class LogRules {
 public:
  // Returns "" or what is wrong; text is the bytes written since the last call.
  std::string Feed(std::string_view text);
  // The run has ended: a torn last line is wrong, and so is an end line
  // without its five empty lines.
  std::string Finish();
  std::uint64_t checks() const { return checks_; }

 private:
  std::string CheckLine(std::string_view line);

  std::string pending_;
  int lineNumber_ = 0;
  int lastStamp_ = -1;
  int emptyAfterEnd_ = -1;  // -1 before the end line
  std::uint64_t checks_ = 0;
};

}  // namespace zolmer
