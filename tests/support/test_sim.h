// A fresh, started simulation on the headless platform, logging to a file of
// its own that is removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/main_loop.h"
#include "support/recording_platform.h"

namespace zolmer::testing {

// The process id keeps test programs running side by side apart, and the counter, one for the
// whole process, separates simulations within it.
inline std::string TempPath(const std::string& stem) {
  static std::atomic<int> counter{0};
  return "/tmp/zolmer_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + stem;
}

// A file that cannot be opened gives "", so a misspelt scenario name yields an empty script, not
// an error.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script of a scenario in tests/scenarios.
inline std::string ScenarioScript(const std::string& name) {
  return ReadFile(std::string(ZOLMER_TEST_DATA) + "/scenarios/" + name + ".script");
}

struct TestSim {
  explicit TestSim(bool start = true, std::uint64_t seed = 1)
      : io(std::make_unique<RecordingPlatform>(seed)), sim(std::make_unique<Sim>(*io, TempPath("ZOLMER.LOG"))) {
    if (start) StartUp(*sim);
  }
  ~TestSim() {
    // Runs before the members are destroyed, so sim->logPath is still valid below.
    io->CloseFile();
    unlink(sim->logPath.c_str());
  }
  TestSim(const TestSim&) = delete;
  TestSim& operator=(const TestSim&) = delete;

  Station& st() { return sim->st; }
  std::string Log() const { return ReadFile(sim->logPath); }
  // Stops early once exit is requested, so fewer than n passes may run.
  void Passes(int n) {
    for (int i = 0; i < n && !io->ExitRequested(); ++i) RunPass(*sim);
  }

  // Must stay declared before sim, whose initialiser dereferences it; sim is also destroyed first.
  std::unique_ptr<RecordingPlatform> io;
  std::unique_ptr<Sim> sim;
};

}  // namespace zolmer::testing
