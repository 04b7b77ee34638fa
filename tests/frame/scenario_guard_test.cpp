// The scenarios reach what random sessions do not (time locks, the repair,
// edit dialogs, notices), so they guard the guards too: each runs with every
// guard forced open and as usual to the same log and state, and no pass acts
// before the clock the window would sleep until after a pass that left the
// screen as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "model/next_due.h"
#include "model/state_dump.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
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
// after the pass before it may neither draw nor write.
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
    if (sim != nullptr) {
      const bool acted = screen.TakeChanged() || written_ != writtenBefore_;
      if (asleep_ && acted && firstWrongPass_ == 0) firstWrongPass_ = Clock();
      // A key still queued is input the window would wake for.
      // The window looks again at the next pass while the screen changes.
      asleep_ = !acted && !inputGiven_ && keysWaiting_ == 0 && Clock() + kPassMillis < NextDueClock(*sim);
    }
    inputGiven_ = false;
    writtenBefore_ = written_;
  }

  Sim* sim = nullptr;
  // The clock of the first pass that acted while it should have slept, 0 for none.
  Millis firstWrongPass_ = 0;

 private:
  bool inputGiven_ = true;
  int keysWaiting_ = 0;
  bool asleep_ = false;
  std::size_t written_ = 0;
  std::size_t writtenBefore_ = 0;
};

struct ScenarioOutcome {
  std::string log;
  std::string state;
  Millis firstWrongPass = 0;
};

ScenarioOutcome RunScenario(const std::string& name, bool forcedOpen) {
  const std::string file = name + ".script";
  std::string err;
  const std::optional<Script> script = ParseScript(file, testing::ScenarioScript(name), err);
  EXPECT_TRUE(script) << err;
  if (!script) return {};
  // The scripts write their shots and dumps beside them.
  const fs::path dir = testing::TempPath(name + (forcedOpen ? "_open" : "_guarded"));
  fs::create_directories(dir);
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  ScenarioOutcome out;
  {
    SleepWatch io;
    Sim sim(io, (dir / "ZOLMER.LOG").string());
    sim.st.GuardsForcedOpen = forcedOpen;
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

class ScenarioGuards : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioGuards, EveryGuardOpenGivesTheSameLogAndState) {
  const ScenarioOutcome open = RunScenario(GetParam(), true);
  const ScenarioOutcome guarded = RunScenario(GetParam(), false);
  ASSERT_FALSE(open.state.empty());
  EXPECT_EQ(guarded.log, open.log);
  EXPECT_EQ(guarded.state, open.state);
}

TEST_P(ScenarioGuards, NoPassActsBeforeTheNextDueClock) {
  const ScenarioOutcome guarded = RunScenario(GetParam(), false);
  EXPECT_EQ(guarded.firstWrongPass, 0) << "a pass at clock " << guarded.firstWrongPass
                                       << " acted, but the pass before said nothing was due yet";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioGuards, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace zolmer
