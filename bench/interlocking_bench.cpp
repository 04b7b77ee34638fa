// Cost of the interlocking's per-pass signal update and of a long path request.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "interlocking/route_request.h"
#include "interlocking/route_tables.h"
#include "interlocking/signals.h"

namespace {

using namespace zolmer;

struct Started {
  Started() : io(std::make_unique<HeadlessPlatform>()) {
    sim = std::make_unique<Sim>(*io, "/tmp/zolmer_bench_il_" + std::to_string(getpid()) + ".log");
    StartUp(*sim);
  }
  ~Started() {
    io->CloseFile();
    unlink(sim->logPath.c_str());
  }
  std::unique_ptr<HeadlessPlatform> io;
  std::unique_ptr<Sim> sim;
};

// Every signal that starts some route carries one; all stay at stop, so each
// pass walks every route's groups.
void BM_UpdateSignalsAllRoutes(benchmark::State& state) {
  Started s;
  Station& st = s.sim->st;
  int carrying = 0;
  for (const RouteRow& row : AllRoutes()) {
    const int lo = std::abs(row.FromSection), hi = std::abs(row.ToSection);
    for (const auto& [from, to] : {std::pair{lo, hi}, std::pair{hi, lo}}) {
      if (!RouteDirectionAllowed(row, from, to)) continue;
      const int g = StartSignal(st, from, to);
      if (g == 0 || st.SignalRouteState[g] != 0) continue;
      st.SignalRouteState.Set(g, 1);
      st.SignalRouteFrom[g] = from;
      st.SignalRouteTo[g] = to;
      ++carrying;
    }
  }
  for (auto _ : state) UpdateSignals(*s.sim);
  state.counters["signals"] = carrying;
}
BENCHMARK(BM_UpdateSignalsAllRoutes);

// The longest path, 45 to 6 over three intermediate sections: four route
// requests with every check, setting, throwing and drawing.
void BM_RequestLongestPath(benchmark::State& state) {
  Started s;
  const Station fresh = s.sim->st;
  for (auto _ : state) {
    state.PauseTiming();
    s.sim->st = fresh;
    state.ResumeTiming();
    RequestPath(*s.sim, 45, 6);
  }
}
BENCHMARK(BM_RequestLongestPath)->Unit(benchmark::kMicrosecond);

}  // namespace
