#include "soak/random_session.h"

#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <string_view>

#include "interlocking/route_tables.h"

namespace zolmer {
namespace {

// Uniform in [0, n) by rejection, so the sequence is the same with every
// standard library (the distributions of <random> are not).
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  int Below(int n) {
    if (n <= 1) return 0;
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = engine_.max() - engine_.max() % range;
    std::uint64_t value = engine_();
    while (value >= limit) value = engine_();
    return static_cast<int>(value % range);
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  std::mt19937_64 engine_;
};

// Builds the commands of a session as the parser would from its lines.
class SessionWriter {
 public:
  SessionWriter(Script& script, const Station& layout) : script_(script), layout_(layout) {
    script_.file = "random session";
    script_.texts.emplace_back();
  }

  void Key(const std::string& key) {
    const auto [at, added] = keyTexts_.emplace(key, 0);
    if (added) {
      script_.texts.push_back(key);
      at->second = static_cast<std::uint32_t>(script_.texts.size() - 1);
    }
    Push(ScriptOp::Key, 0, 0, 0, at->second);
    OnePass();
  }
  void Section(int s) { Push(ScriptOp::Section, s); }
  void Signal(int g) { Push(ScriptOp::Signal, g); }
  void Click(int x, int y, int buttons) {
    Push(buttons == 1 ? ScriptOp::Click : buttons == 2 ? ScriptOp::RightClick : ScriptOp::Both, x, y);
  }
  void Button(int b) { Click(layout_.ButtonX[b] + 8, layout_.ButtonY[b] + 5, 1); }
  void Hold(int buttons, int x, int y) {
    Push(ScriptOp::Hold, buttons, x, y);
    OnePass();
  }
  void HoldOnSection(int buttons, int s) { Hold(buttons, layout_.SectionLabelX[s] + 10, layout_.SectionLabelY[s] + 2); }
  void Release() {
    Push(ScriptOp::Release);
    OnePass();
  }
  void Answer(int button, Millis ms) { Push(ScriptOp::Answer, button, ms); }
  void Wait(Millis ms) { Push(ScriptOp::Wait, ms); }
  std::size_t size() const { return script_.commands.size(); }

 private:
  // The pass that reads a key or a mouse state, at once as before any other input.
  void OnePass() { Wait(1); }
  void Push(ScriptOp op, long long a = 0, long long b = 0, int c = 0, std::uint32_t text = 0) {
    ScriptCommand cmd;
    cmd.op = op;
    cmd.a = a;
    cmd.b = b;
    cmd.c = c;
    cmd.text = text;
    cmd.line = static_cast<int>(script_.commands.size()) + 1;
    script_.commands.push_back(cmd);
  }

  Script& script_;
  const Station& layout_;
  std::map<std::string, std::uint32_t> keyTexts_;
};

const std::array<std::string, 5>& ModeKeys() {
  static const std::array<std::string, 5> keys{ScanKey(kScanF1), ScanKey(kScanF2), ScanKey(kScanF3), ScanKey(kScanF5),
                                               ScanKey(kScanF6)};
  return keys;
}

std::string OtherKey(Dice& dice, bool handThrows) {
  static const std::array<std::string, 6> cursor{ScanKey(kScanHome), ScanKey(kScanUp),   ScanKey(kScanPgUp),
                                                 ScanKey(kScanDown), ScanKey(kScanPgDn), ScanKey(kScanEnd)};
  static constexpr std::size_t kEnd = 5;
  static constexpr std::string_view signs = " /k.]";
  static constexpr std::string_view hand = "asdf";
  const int kind = dice.Below(20);
  if (kind < 6) {
    const auto k = static_cast<std::size_t>(dice.Below(6));
    // END opens the quit question; keep it rarer than the cursor keys.
    return k == kEnd && !dice.OneIn(4) ? cursor[0] : cursor[k];
  }
  if (kind < 14) return std::string(1, static_cast<char>('0' + dice.Below(10)));
  if (kind < 18) return std::string(1, signs[static_cast<std::size_t>(dice.Below(5))]);
  if (kind < 19 && handThrows) return std::string(1, hand[static_cast<std::size_t>(dice.Below(4))]);
  // Any printable sign, which most states ignore; the hand keys only when allowed.
  for (;;) {
    const char sign = static_cast<char>(dice.Between(33, 126));
    if (handThrows || hand.find(sign) == std::string_view::npos) return std::string(1, sign);
  }
}

Millis WaitLength(Dice& dice) {
  const int kind = dice.Below(20);
  if (kind < 10) return dice.Between(1, 100);
  if (kind < 17) return dice.Between(100, 3000);
  return dice.Between(3000, 30000);
}

// One step of the operator; a route request is a few commands at once.
void AddStep(Dice& dice, const SessionOptions& options, SessionWriter& out) {
  const int kind = dice.Below(100);
  if (kind < 30) {
    // A mode key and the two ends of a route of the table, or any two boxes.
    const auto& routes = AllRoutes();
    const RouteRow& row = routes[static_cast<std::size_t>(dice.Below(static_cast<int>(routes.size())))];
    const bool forward = dice.Below(2) == 0;
    // A negative end marks a one-way row; the section is its magnitude.
    int first = std::abs(forward ? row.FromSection : row.ToSection);
    int second = std::abs(forward ? row.ToSection : row.FromSection);
    if (dice.OneIn(5)) first = dice.Between(1, kSectionCount);
    if (dice.OneIn(5)) second = dice.Between(1, kSectionCount);
    const int mode = dice.Below(10);
    out.Key(ModeKeys()[static_cast<std::size_t>(mode < 7 ? 0 : mode < 8 ? 1 : 2)]);
    out.Section(first);
    if (!dice.OneIn(6)) out.Section(second);
  } else if (kind < 33) {
    // Blockings pile up under random toggling, so F5 and F6 come seldom.
    out.Key(ModeKeys()[static_cast<std::size_t>(dice.OneIn(3) ? dice.Between(3, 4) : dice.Below(3))]);
  } else if (kind < 44) {
    out.Key(OtherKey(dice, options.handThrows));
  } else if (kind < 52) {
    out.Signal(dice.Between(1, kSignalCount));
  } else if (kind < 56) {
    out.Section(dice.Between(1, kSectionCount));
  } else if (kind < 60) {
    // The tab bar.
    const int x = dice.Between(0, kScreenWidth - 1);
    out.Click(x, dice.Between(245, 260), 1);
  } else if (kind < 66) {
    // A plan or completed row, made active with the left button and often
    // carried out with the right one.
    const int y = 8 * dice.Between(1, 25) + 267;
    out.Click(dice.Between(0, 483), y, 1);
    if (dice.Below(3) > 0) out.Click(dice.Between(0, 483), y, 2);
  } else if (kind < 70) {
    out.Button(dice.Between(1, kButtonCount));
  } else if (kind < 75) {
    const int x = dice.Between(0, kScreenWidth - 1);
    const int y = dice.Between(0, kScreenHeight - 1);
    out.Click(x, y, dice.Between(1, 3));
  } else if (kind < 78) {
    const bool onSection = dice.OneIn(2);
    const int x = onSection ? dice.Between(1, kSectionCount) : dice.Between(0, kScreenWidth - 1);
    const int y = dice.Between(0, kScreenHeight - 1);
    const int buttons = dice.Between(1, 3);
    if (onSection) {
      out.HoldOnSection(buttons, x);
    } else {
      out.Hold(buttons, x, y);
    }
  } else if (kind < 81) {
    out.Release();
  } else if (kind < 83) {
    // Mostly "Nee" to the quit question, so that most sessions run their length.
    const int button = dice.OneIn(8) ? 1 : 2;
    out.Answer(button, dice.OneIn(2) ? 0 : dice.Between(1, 20000));
  } else {
    out.Wait(WaitLength(dice));
  }
}

}  // namespace

Script RandomSession(std::uint64_t seed, std::size_t count, const Station& layout, const SessionOptions& options) {
  Dice dice(seed);
  Script script;
  script.commands.reserve(count + 4);
  SessionWriter out(script, layout);
  while (out.size() < count) AddStep(dice, options, out);
  script.commands.resize(count);
  return script;
}

bool PlaySessionCommand(ScriptRunner& runner, HeadlessPlatform& io, const ScriptCommand& cmd) {
  if (io.ExitRequested()) return false;
  if (cmd.op == ScriptOp::Answer && io.AnswersWaiting() >= 2) return true;
  return runner.Execute(cmd) && !io.ExitRequested() && !io.Unanswered();
}

}  // namespace zolmer
