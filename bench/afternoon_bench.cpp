// The whole simulated afternoon, 15:00 to 16:50, with the timetable's trains
// entering and leaving and no operator.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "frame/main_loop.h"
#include "platform/headless/headless_platform.h"

namespace {

void BM_Afternoon(benchmark::State& state) {
  std::uint64_t passes = 0;
  for (auto _ : state) {
    zolmer::HeadlessPlatform io;
    auto sim = std::make_unique<zolmer::Sim>(io, "/tmp/zolmer_bench_pm_" + std::to_string(getpid()) + ".log");
    zolmer::StartUp(*sim);
    while (sim->st.SimTime < 1650) {
      zolmer::RunPass(*sim);
      ++passes;
    }
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["ns_per_pass"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Afternoon)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
