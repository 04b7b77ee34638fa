// Reaching a moment of a 9-hour recording (15:00 to 24:00, a route set at the
// start): rewinding to its last checkpoint, --until a time in the middle and
// near the end, and a resume of the whole of it. Each replays the recording
// from the start through the one executor, as the window does unseen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "frame/main_loop.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/headless/headless_platform.h"
#include "session/script.h"
#include "session/take_over.h"

namespace {

using namespace zolmer;

std::string TempName(const char* what) {
  return "/tmp/zolmer_bench_rewind_" + std::to_string(getpid()) + "_" + what;
}

// The recording, made once by a recorded headless run.
const Recording& NineHours() {
  static const Recording rec = [] {
    const std::string script = TempName("nine.script");
    const std::string recording = TempName("nine.REC");
    const std::string log = TempName("nine.LOG");
    std::ofstream(script) << "wait 2000\nkey F1\nsection 18\nsection 30\nuntil 23:59:59\n";
    if (RunHeadless(script, std::nullopt, log, recording, "bench") != 0) std::abort();
    std::string err;
    std::optional<Recording> read = ReadRecording(recording, err);
    if (!read) std::abort();
    std::remove(script.c_str());
    std::remove(recording.c_str());
    std::remove(log.c_str());
    return *read;
  }();
  return rec;
}

// A fresh run from the recording's header, up to `until` (hhmmss), or the
// whole recording when until < 0.
void Reach(benchmark::State& state, const Script& script, const std::string& text, long long until) {
  const std::string log = TempName("reach.LOG");
  for (auto _ : state) {
    HeadlessPlatform io(script.seed.value_or(1), script.start.value_or(kHeadlessStartClock));
    auto sim = std::make_unique<Sim>(io, log);
    StartUp(*sim);
    const int status = until < 0 ? RunScript(*sim, io, script) : ReplayUntil(*sim, io, script, text, until).status;
    if (status != 0) state.SkipWithError("the replay stopped");
    io.CloseFile();
  }
  std::remove(log.c_str());
}

void BM_RewindToTheLastCheckpoint(benchmark::State& state) {
  const Recording& rec = NineHours();
  // What a rewind replays: the recording cut after its last checkpoint.
  std::string text = rec.text.substr(0, RewindCut(rec.script, rec.text, rec.text.size()));
  std::string err;
  const std::optional<Script> script = ParseScript("nine.REC", text, err, true);
  if (!script) return state.SkipWithError(err.c_str());
  Reach(state, *script, text, -1);
}

void BM_UntilMiddle(benchmark::State& state) {
  Reach(state, NineHours().script, NineHours().text, 193000);
}

void BM_UntilNearTheEnd(benchmark::State& state) {
  Reach(state, NineHours().script, NineHours().text, 235930);
}

void BM_ResumeWhole(benchmark::State& state) {
  Reach(state, NineHours().script, NineHours().text, -1);
}

BENCHMARK(BM_RewindToTheLastCheckpoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntilMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntilNearTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeWhole)->Unit(benchmark::kMillisecond);

}  // namespace
