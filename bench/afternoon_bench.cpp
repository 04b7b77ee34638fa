// Whole simulated afternoons on the headless platform: 15:00 to 16:50 with the
// timetable's trains and no operator, the same with a fixed random operator,
// and 15:00 to 23:59. Each also with every guard forced open, which does the
// work of every step in every pass, for the ratio in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "soak/random_session.h"

namespace {

using namespace zolmer;

std::string LogPath() {
  return "/tmp/zolmer_bench_pm_" + std::to_string(getpid()) + ".log";
}

void Count(benchmark::State& state, std::uint64_t passes) {
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["ns_per_pass"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// No operator, until SimTime reaches `until`.
void RunUntil(benchmark::State& state, int until, bool guardsOpen) {
  std::uint64_t passes = 0;
  for (auto _ : state) {
    HeadlessPlatform io;
    auto sim = std::make_unique<Sim>(io, LogPath());
    sim->st.GuardsForcedOpen = guardsOpen;
    StartUp(*sim);
    while (sim->st.SimTime < until) {
      RunPass(*sim);
      ++passes;
    }
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
  Count(state, passes);
}

void BM_Afternoon(benchmark::State& state) {
  RunUntil(state, 1650, false);
}
BENCHMARK(BM_Afternoon)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AfternoonGuardsOpen(benchmark::State& state) {
  RunUntil(state, 1650, true);
}
BENCHMARK(BM_AfternoonGuardsOpen)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Evening(benchmark::State& state) {
  RunUntil(state, 2359, false);
}
BENCHMARK(BM_Evening)->Unit(benchmark::kSecond)->Iterations(1);

// The operator of seed 1 at work from 15:00 to 16:50: routes, plan lines,
// blockings, dialogs; the program's own end is kept out.
void RunBusy(benchmark::State& state, bool guardsOpen) {
  std::uint64_t passes = 0;
  for (auto _ : state) {
    HeadlessPlatform io(1);
    io.SetFallbackAnswer(true);
    auto sim = std::make_unique<Sim>(io, LogPath());
    sim->st.GuardsForcedOpen = guardsOpen;
    StartUp(*sim);
    const Script session = RandomSession(1, 40000, sim->st);
    ScriptRunner runner(*sim, io, session, [&] { ++passes; });
    for (ScriptCommand cmd : session.commands) {
      if (sim->st.SimTime >= 1650) break;
      // "Ja" to the quit question would end the afternoon early.
      if (cmd.op == ScriptOp::Answer) cmd.a = 2;
      if (!PlaySessionCommand(runner, io, cmd)) break;
    }
    state.counters["sim_time"] = sim->st.SimTime;
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
  Count(state, passes);
}

void BM_BusyAfternoon(benchmark::State& state) {
  RunBusy(state, false);
}
BENCHMARK(BM_BusyAfternoon)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BusyAfternoonGuardsOpen(benchmark::State& state) {
  RunBusy(state, true);
}
BENCHMARK(BM_BusyAfternoonGuardsOpen)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
