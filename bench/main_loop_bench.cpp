// Cost of the main loop and of start-up, on the headless platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"

namespace {

// The process id keeps benchmark processes running side by side from sharing a log.
std::string BenchLogPath() {
  return "/tmp/zolmer_bench_" + std::to_string(getpid()) + ".log";
}

// One simulation, started outside the timing, runs through all iterations, so the average covers
// successive moments of the afternoon, not one repeated state.
void BM_IdlePass(benchmark::State& state) {
  zolmer::HeadlessPlatform io;
  auto sim = std::make_unique<zolmer::Sim>(io, BenchLogPath());
  zolmer::StartUp(*sim);
  for (auto _ : state) zolmer::RunPass(*sim);
  io.CloseFile();
  unlink(sim->logPath.c_str());
}
BENCHMARK(BM_IdlePass);

// Each iteration builds a new platform and simulation, so the time also includes the first pass,
// closing the log and deleting it.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    zolmer::HeadlessPlatform io;
    auto sim = std::make_unique<zolmer::Sim>(io, BenchLogPath());
    zolmer::StartUp(*sim);
    zolmer::RunPass(*sim);
    benchmark::DoNotOptimize(sim->st.PassCount);
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
