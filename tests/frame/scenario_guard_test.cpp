// The scenarios reach what random sessions do not (time locks, the repair,
// edit dialogs, notices), so they guard the guards too: each runs with every
// guard forced open and as usual to the same log and state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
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

std::string LogEvents(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Begin programma.") == std::string::npos && line.find("Einde programma.") == std::string::npos) {
      out += line + '\n';
    }
  }
  return out;
}

struct Outcome {
  std::string log;
  std::string state;
};

Outcome RunScenario(const std::string& name, bool forcedOpen) {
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
  Outcome out;
  {
    HeadlessPlatform io;
    Sim sim(io, (dir / "ZOLMER.LOG").string());
    sim.st.GuardsForcedOpen = forcedOpen;
    StartUp(sim);
    RunScript(sim, io, *script);
    out.state = StateJson(sim);
    io.CloseFile();
    out.log = LogEvents(testing::ReadFile(sim.logPath));
  }
  fs::current_path(back);
  fs::remove_all(dir);
  return out;
}

class ScenarioGuards : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioGuards, EveryGuardOpenGivesTheSameLogAndState) {
  const Outcome open = RunScenario(GetParam(), true);
  const Outcome guarded = RunScenario(GetParam(), false);
  ASSERT_FALSE(open.state.empty());
  EXPECT_EQ(guarded.log, open.log);
  EXPECT_EQ(guarded.state, open.state);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioGuards, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace zolmer
