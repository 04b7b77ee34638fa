// Cost of redrawing one element: a switch, a section window, a signal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "display/describer.h"
#include "display/switch_drawing.h"
#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"

namespace {

struct StartedSim {
  StartedSim() : sim(std::make_unique<zolmer::Sim>(io, "/tmp/zolmer_display_bench_" + std::to_string(getpid()))) {
    zolmer::StartUp(*sim);
  }
  ~StartedSim() {
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
  StartedSim(const StartedSim&) = delete;
  StartedSim& operator=(const StartedSim&) = delete;

  zolmer::HeadlessPlatform io;
  std::unique_ptr<zolmer::Sim> sim;
};

// Every switch in turn, at rest in a route, so each call draws all its legs.
void BM_DrawSwitch(benchmark::State& state) {
  StartedSim s;
  for (int w = 1; w <= zolmer::kSwitchCount; ++w) s.sim->st.SwitchRouteLock[w] = 1;
  int w = 0;
  for (auto _ : state) {
    w = w % zolmer::kSwitchCount + 1;
    zolmer::DrawSwitch(*s.sim, w);
  }
  benchmark::DoNotOptimize(s.io.screen.Pixels().data());
}
BENCHMARK(BM_DrawSwitch);

// Every section in turn, half of them with a six-digit number.
void BM_DrawTrainNumber(benchmark::State& state) {
  StartedSim s;
  for (int i = 1; i <= zolmer::kSectionCount; i += 2) s.sim->st.SectionTrainNumber[i] = 123456 + i;
  int i = 0;
  for (auto _ : state) {
    i = i % zolmer::kSectionCount + 1;
    zolmer::DrawTrainNumber(*s.sim, i);
  }
  benchmark::DoNotOptimize(s.io.screen.Pixels().data());
}
BENCHMARK(BM_DrawTrainNumber);

void BM_DrawSignal(benchmark::State& state) {
  StartedSim s;
  int g = 0;
  for (auto _ : state) {
    g = g % zolmer::kSignalCount + 1;
    zolmer::DrawSignal(*s.sim, g);
  }
  benchmark::DoNotOptimize(s.io.screen.Pixels().data());
}
BENCHMARK(BM_DrawSignal);

}  // namespace
