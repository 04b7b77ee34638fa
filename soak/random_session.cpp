#include "soak/random_session.h"

#include <array>
#include <cstdlib>
#include <random>
#include <string_view>

#include "frame/main_loop.h"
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

SessionCommand Key(std::string key) {
  SessionCommand c;
  c.op = SessionOp::Key;
  c.key = std::move(key);
  return c;
}

SessionCommand Click(SessionAim aim, int x, int y, int buttons) {
  SessionCommand c;
  c.op = SessionOp::Click;
  c.aim = aim;
  c.x = x;
  c.y = y;
  c.buttons = buttons;
  return c;
}

SessionCommand Wait(Millis ms) {
  SessionCommand c;
  c.op = SessionOp::Wait;
  c.ms = ms;
  return c;
}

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
void AddStep(Dice& dice, const SessionOptions& options, std::vector<SessionCommand>& out) {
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
    out.push_back(Key(ModeKeys()[static_cast<std::size_t>(mode < 7 ? 0 : mode < 8 ? 1 : 2)]));
    out.push_back(Click(SessionAim::Section, first, 0, 1));
    if (!dice.OneIn(6)) out.push_back(Click(SessionAim::Section, second, 0, 1));
  } else if (kind < 33) {
    // Blockings pile up under random toggling, so F5 and F6 come seldom.
    out.push_back(Key(ModeKeys()[static_cast<std::size_t>(dice.OneIn(3) ? dice.Between(3, 4) : dice.Below(3))]));
  } else if (kind < 44) {
    out.push_back(Key(OtherKey(dice, options.handThrows)));
  } else if (kind < 52) {
    out.push_back(Click(SessionAim::Signal, dice.Between(1, kSignalCount), 0, 1));
  } else if (kind < 56) {
    out.push_back(Click(SessionAim::Section, dice.Between(1, kSectionCount), 0, 1));
  } else if (kind < 60) {
    // The tab bar.
    out.push_back(Click(SessionAim::Pixel, dice.Between(0, kScreenWidth - 1), dice.Between(245, 260), 1));
  } else if (kind < 66) {
    // A plan or completed row, made active with the left button and often
    // carried out with the right one.
    const int y = 8 * dice.Between(1, 25) + 267;
    out.push_back(Click(SessionAim::Pixel, dice.Between(0, 483), y, 1));
    if (dice.Below(3) > 0) out.push_back(Click(SessionAim::Pixel, dice.Between(0, 483), y, 2));
  } else if (kind < 70) {
    out.push_back(Click(SessionAim::Button, dice.Between(1, kButtonCount), 0, 1));
  } else if (kind < 75) {
    out.push_back(Click(SessionAim::Pixel, dice.Between(0, kScreenWidth - 1), dice.Between(0, kScreenHeight - 1),
                        dice.Between(1, 3)));
  } else if (kind < 78) {
    SessionCommand hold;
    hold.op = SessionOp::Hold;
    hold.aim = dice.OneIn(2) ? SessionAim::Section : SessionAim::Pixel;
    hold.x = hold.aim == SessionAim::Section ? dice.Between(1, kSectionCount) : dice.Between(0, kScreenWidth - 1);
    hold.y = dice.Between(0, kScreenHeight - 1);
    hold.buttons = dice.Between(1, 3);
    out.push_back(hold);
  } else if (kind < 81) {
    SessionCommand release;
    release.op = SessionOp::Release;
    out.push_back(release);
  } else if (kind < 83) {
    SessionCommand answer;
    answer.op = SessionOp::Answer;
    // Mostly "Nee" to the quit question, so that most sessions run their length.
    answer.answer = dice.OneIn(8) ? 1 : 2;
    answer.ms = dice.OneIn(2) ? 0 : dice.Between(1, 20000);
    out.push_back(answer);
  } else {
    out.push_back(Wait(WaitLength(dice)));
  }
}

// The pixel a command points at.
void AimPoint(const Station& st, const SessionCommand& cmd, int& x, int& y) {
  switch (cmd.aim) {
    case SessionAim::Pixel:
      x = cmd.x;
      y = cmd.y;
      return;
    case SessionAim::Section:
      x = st.SectionLabelX[cmd.x] + 10;
      y = st.SectionLabelY[cmd.x] + 2;
      return;
    case SessionAim::Signal:
      x = st.SignalX[cmd.x];
      y = st.SignalY[cmd.x];
      return;
    case SessionAim::Button:
      x = st.ButtonX[cmd.x] + 8;
      y = st.ButtonY[cmd.x] + 5;
      return;
  }
}

}  // namespace

std::vector<SessionCommand> RandomSession(std::uint64_t seed, std::size_t count, const SessionOptions& options) {
  Dice dice(seed);
  std::vector<SessionCommand> out;
  out.reserve(count + 3);
  while (out.size() < count) AddStep(dice, options, out);
  out.resize(count);
  return out;
}

bool ApplyCommand(Sim& sim, HeadlessPlatform& io, const SessionCommand& cmd, const std::function<void()>& afterPass) {
  auto pass = [&] {
    RunPass(sim);
    if (afterPass) afterPass();
    return !io.ExitRequested() && !io.Unanswered();
  };
  if (io.ExitRequested() || io.Unanswered()) return false;
  int x = 0;
  int y = 0;
  switch (cmd.op) {
    case SessionOp::Key:
      io.QueueKey(cmd.key);
      return pass();
    case SessionOp::Click:
      AimPoint(sim.st, cmd, x, y);
      io.SetMouse(x, y, cmd.buttons);
      if (!pass()) return false;
      io.SetMouse(x, y, 0);
      return pass();
    case SessionOp::Hold:
      AimPoint(sim.st, cmd, x, y);
      io.SetMouse(x, y, cmd.buttons);
      return pass();
    case SessionOp::Release:
      io.SetMouse(io.MouseX(), io.MouseY(), 0);
      return pass();
    case SessionOp::Answer:
      // Answers beyond two waiting would only pile up: most sessions open few boxes.
      if (io.AnswersWaiting() < 2) io.QueueAnswer(cmd.answer, cmd.ms);
      return true;
    case SessionOp::Wait: {
      const Millis until = io.Clock() + cmd.ms;
      while (io.Clock() < until) {
        if (!pass()) return false;
      }
      return true;
    }
  }
  return true;
}

std::string DescribeCommand(const SessionCommand& cmd) {
  auto where = [&] {
    switch (cmd.aim) {
      case SessionAim::Section:
        return "section " + std::to_string(cmd.x);
      case SessionAim::Signal:
        return "signal " + std::to_string(cmd.x);
      case SessionAim::Button:
        return "button " + std::to_string(cmd.x);
      case SessionAim::Pixel:
        break;
    }
    return std::to_string(cmd.x) + " " + std::to_string(cmd.y);
  };
  static constexpr std::array<const char*, 4> kButtons{"none", "left", "right", "both"};
  const char* buttons = kButtons[static_cast<std::size_t>(cmd.buttons & 3)];
  switch (cmd.op) {
    case SessionOp::Key:
      if (cmd.key.size() == 2 && cmd.key[0] == '\0') {
        return "key scan " + std::to_string(static_cast<unsigned char>(cmd.key[1]));
      }
      return "key " + (cmd.key == " " ? std::string("Space") : cmd.key);
    case SessionOp::Click:
      return std::string("click ") + buttons + " " + where();
    case SessionOp::Hold:
      return std::string("hold ") + buttons + " " + where();
    case SessionOp::Release:
      return "release";
    case SessionOp::Answer:
      return "answer " + std::to_string(cmd.answer) + " " + std::to_string(cmd.ms);
    case SessionOp::Wait:
      return "wait " + std::to_string(cmd.ms);
  }
  return "?";
}

}  // namespace zolmer
