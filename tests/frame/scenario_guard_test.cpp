// The scenarios reach what random sessions do not (time locks, the repair,
// edit dialogs, notices), so they guard the guards too: each runs with every
// guard forced open and as usual (skipping quiet passes) to the same log and
// state, and no pass acts before the clock NextDueClock gave after the pass
// before it. A long scenario is forced open in parts of its simulated
// time, one test each, so that they run side by side: a pass that skips what
// it should have done differs from the usual run in the part that holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "model/event_log.h"
#include "model/next_due.h"
#include "model/state_dump.h"
#include "session/script.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(std::string(ZOLMER_TEST_DATA) + "/scenarios")) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The simulated time a scenario covers, in seconds, as its waits and untils say
// (the clocks run alike at the start speed).
long long ScenarioSeconds(const std::string& name) {
  std::string err;
  const std::optional<Script> script = ParseScript(name + ".script", testing::ScenarioScript(name), err);
  if (!script) return 0;
  const auto seconds = [](long long hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; };
  const long long start = seconds(std::make_unique<Station>()->SimTime * 100LL);
  long long at = start;
  for (const ScriptCommand& cmd : script->commands) {
    if (cmd.op == ScriptOp::Wait) at += cmd.a / 1000;
    if (cmd.op == ScriptOp::Until) at = std::max(at, seconds(cmd.a) + (seconds(cmd.a) < at ? 24 * 3600 : 0));
  }
  return at - start;
}

std::string UndatedLog(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Begin programma.") == std::string::npos && line.find("Einde programma.") == std::string::npos) {
      out += line + '\n';
    }
  }
  return out;
}

// A headless platform that judges every pass the window would have slept
// through: one with no new input whose clock is below what NextDueClock said
// after the pass before it may neither draw nor write, whatever that pass did.
class SleepWatch : public HeadlessPlatform {
 public:
  void QueueKey(std::string key) override {
    ++keysWaiting_;
    HeadlessPlatform::QueueKey(std::move(key));
  }
  std::string ReadKey() override {
    std::string key = HeadlessPlatform::ReadKey();
    if (!key.empty()) --keysWaiting_;
    return key;
  }
  void SetMouse(int x, int y, int buttons) override {
    inputGiven_ = true;
    HeadlessPlatform::SetMouse(x, y, buttons);
  }
  void QueueAnswer(int button, Millis ms) override {
    inputGiven_ = true;
    HeadlessPlatform::QueueAnswer(button, ms);
  }
  bool WriteAll(std::string_view text, std::string& err) override {
    written_ += text.size();
    return HeadlessPlatform::WriteAll(text, err);
  }

  void BeforePass() override {
    if (sim != nullptr && openFrom >= 0) {
      const long long now = SimStampSeconds(sim->st.SimTime, sim->st.SimSeconds);
      if (start_ < 0) start_ = now;
      const long long elapsed = now - start_;
      sim->st.GuardsForcedOpen = elapsed >= openFrom && (openUntil < 0 || elapsed < openUntil);
    }
    if (sim != nullptr && judgeSleep) {
      const bool acted = screen.TakeChanged() || written_ != writtenBefore_;
      if (asleep_ && acted && firstWrongPass_ == 0) firstWrongPass_ = Clock();
      // A key still queued is input the window would wake for.
      // The window looks again at the next pass while the screen changes.
      asleep_ = !inputGiven_ && keysWaiting_ == 0 && Clock() + kPassMillis < NextDueClock(*sim);
    }
    inputGiven_ = false;
    writtenBefore_ = written_;
  }

  Sim* sim = nullptr;
  // The stretch of simulated seconds from the first pass in which every guard
  // is forced open; openFrom < 0: none, openUntil < 0: to the end.
  long long openFrom = -1;
  long long openUntil = -1;
  bool judgeSleep = false;
  // The clock of the first pass that acted while it should have slept, 0 for none.
  Millis firstWrongPass_ = 0;

 private:
  bool inputGiven_ = true;
  int keysWaiting_ = 0;
  bool asleep_ = false;
  long long start_ = -1;
  std::size_t written_ = 0;
  std::size_t writtenBefore_ = 0;
};

struct ScenarioOutcome {
  std::string log;
  std::string state;
  Millis firstWrongPass = 0;
};

// The guards are forced open from openFrom to openUntil seconds of simulated
// time (as SleepWatch takes them), and the passes judged against the next due
// clock when judgeSleep is set.
ScenarioOutcome RunScenario(const std::string& name, long long openFrom, long long openUntil, bool judgeSleep) {
  const std::string file = name + ".script";
  std::string err;
  const std::optional<Script> script = ParseScript(file, testing::ScenarioScript(name), err);
  EXPECT_TRUE(script) << err;
  if (!script) return {};
  // The scripts write their shots and dumps beside them.
  const fs::path dir = testing::TempPath(name + (openFrom >= 0 ? "_open" : "_guarded"));
  fs::create_directories(dir);
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  ScenarioOutcome out;
  {
    SleepWatch io;
    io.openFrom = openFrom;
    io.openUntil = openUntil;
    io.judgeSleep = judgeSleep;
    Sim sim(io, (dir / "ZOLMER.LOG").string());
    sim.st.GuardsForcedOpen = openFrom == 0;
    // The passes judged are every one, none skipped.
    if (judgeSleep) sim.skip = SkipMode::kOff;
    StartUp(sim);
    io.sim = &sim;
    RunScript(sim, io, *script);
    out.state = StateJson(sim);
    out.firstWrongPass = io.firstWrongPass_;
    io.CloseFile();
    out.log = UndatedLog(testing::ReadFile(sim.logPath));
  }
  fs::current_path(back);
  fs::remove_all(dir);
  return out;
}

// Simulated seconds forced open in one part of a long scenario.
constexpr long long kPartSeconds = 600;

struct ScenarioPart {
  std::string name;
  int part = 0;  // from 0
  int parts = 1;
};

void PrintTo(const ScenarioPart& p, std::ostream* os) {
  *os << p.name << ", part " << p.part + 1 << " of " << p.parts;
}

std::vector<ScenarioPart> ScenarioParts() {
  std::vector<ScenarioPart> all;
  for (const std::string& name : ScenarioNames()) {
    const int parts = static_cast<int>(std::max(1LL, (ScenarioSeconds(name) + kPartSeconds - 1) / kPartSeconds));
    for (int part = 0; part < parts; ++part) all.push_back({name, part, parts});
  }
  return all;
}

class ScenarioGuardParts : public ::testing::TestWithParam<ScenarioPart> {};

TEST_P(ScenarioGuardParts, EveryGuardOpenGivesTheSameLogAndState) {
  const ScenarioPart& p = GetParam();
  const long long from = p.part * kPartSeconds;
  const long long until = p.part + 1 < p.parts ? from + kPartSeconds : -1;
  const ScenarioOutcome open = RunScenario(p.name, from, until, false);
  const ScenarioOutcome guarded = RunScenario(p.name, -1, -1, false);
  ASSERT_FALSE(open.state.empty());
  EXPECT_EQ(guarded.log, open.log);
  EXPECT_EQ(guarded.state, open.state);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioGuardParts, ::testing::ValuesIn(ScenarioParts()),
                         [](const ::testing::TestParamInfo<ScenarioPart>& p) {
                           const ScenarioPart& s = p.param;
                           return s.parts == 1
                                      ? s.name
                                      : s.name + "_part" + std::to_string(s.part + 1) + "of" + std::to_string(s.parts);
                         });

class ScenarioGuards : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioGuards, NoPassActsBeforeTheNextDueClock) {
  const ScenarioOutcome guarded = RunScenario(GetParam(), -1, -1, true);
  EXPECT_EQ(guarded.firstWrongPass, 0) << "a pass at clock " << guarded.firstWrongPass
                                       << " acted, but the pass before said nothing was due yet";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioGuards, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace zolmer
