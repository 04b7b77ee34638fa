// Whole runs as a user starts them, through the headless driver that reads a
// script or recording file: catching up with nine hours of a recorded session
// with an operator setting routes, the afternoon and the evening as scripts,
// a busy operator for two hours, and the start-up of the whole program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "frame/main_loop.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/headless/headless_platform.h"
#include "operator_recording.h"
#include "session/script.h"

extern char** environ;

namespace {

using namespace zolmer;

constexpr Millis kHour = 3600000;

std::string TempPath(const std::string& name) {
  return "/tmp/zolmer_bench_" + std::to_string(getpid()) + "_" + name;
}

// Writes text to a file under /tmp once per name; the path.
std::string FileWith(const std::string& name, const std::string& text) {
  const std::string path = TempPath(name);
  std::ofstream(path) << text;
  return path;
}

const std::string& NineHourRecording() {
  static const std::string path = [] {
    std::string err;
    const std::string text =
        AsRecording(OperatorScript(9, 9 * kHour, kNineHourGaps.first, kNineHourGaps.second), 9, err);
    if (text.empty()) throw std::runtime_error("cannot make the nine-hour recording: " + err);
    return FileWith("nine_hours.rec", text);
  }();
  return path;
}

// The headless run of a file, as `zolmer --headless --script FILE` does it,
// minus process start-up; stops the benchmark when the run fails.
void RunFile(benchmark::State& state, const std::string& path) {
  const std::string log = TempPath("run.log");
  for (auto _ : state) {
    const int status = RunHeadless(path, std::nullopt, log);
    if (status != 0) state.SkipWithError(("the run of " + path + " ended with " + std::to_string(status)).c_str());
  }
  unlink(log.c_str());
}

void BM_CatchUpNineHourRecording(benchmark::State& state) {
  RunFile(state, NineHourRecording());
}
BENCHMARK(BM_CatchUpNineHourRecording)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AfternoonScript(benchmark::State& state) {
  RunFile(state, FileWith("afternoon.script", "until 16:50\n"));
}
BENCHMARK(BM_AfternoonScript)->Unit(benchmark::kSecond)->Iterations(1);

void BM_EveningScript(benchmark::State& state) {
  RunFile(state, FileWith("evening.script", "until 23:59\n"));
}
BENCHMARK(BM_EveningScript)->Unit(benchmark::kSecond)->Iterations(1);

// A route requested every 2 to 8 simulated seconds from 15:00 to 17:00.
void BM_BusyOperatorTwoHours(benchmark::State& state) {
  static const std::string path = FileWith("busy.script", OperatorScript(2, 2 * kHour));
  RunFile(state, path);
}
BENCHMARK(BM_BusyOperatorTwoHours)->Unit(benchmark::kSecond)->Iterations(1);

// fork and exec of the built program with an empty script, to its exit.
void BM_HeadlessStartUpProcess(benchmark::State& state) {
  const std::string script = FileWith("empty.script", "");
  const std::string log = TempPath("start.log");
  std::string program = ZOLMER_BINARY;
  std::string a1 = "--headless", a2 = "--script", a4 = "--log";
  char* argv[] = {program.data(), a1.data(),
                  a2.data(),      const_cast<char*>(script.c_str()),
                  a4.data(),      const_cast<char*>(log.c_str()),
                  nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start " ZOLMER_BINARY);
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(ZOLMER_BINARY " did not end with status 0");
      break;
    }
  }
  unlink(log.c_str());
  unlink(script.c_str());
}
BENCHMARK(BM_HeadlessStartUpProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
