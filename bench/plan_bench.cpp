// Cost of drawing the process plan and of carrying out a plan line with the
// right mouse button.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "plan/plan_execution.h"
#include "plan/process_plan.h"

namespace {

using namespace zolmer;

struct ShowingThePlan {
  ShowingThePlan() : io(std::make_unique<HeadlessPlatform>()) {
    sim = std::make_unique<Sim>(*io, "/tmp/zolmer_bench_plan_" + std::to_string(getpid()) + ".log");
    StartUp(*sim);
    sim->st.ActiveTab = 1;
    DrawPlanTab(*sim);
    sim->st.LastShownTab = 1;
  }
  ~ShowingThePlan() {
    io->CloseFile();
    unlink(sim->logPath.c_str());
  }
  std::unique_ptr<HeadlessPlatform> io;
  std::unique_ptr<Sim> sim;
};

// The redraw of a tab already shown: buttons, six completed rows and 19 plan
// rows of the built-in timetable.
void BM_DrawPlanTab(benchmark::State& state) {
  ShowingThePlan s;
  for (auto _ : state) DrawPlanTab(*s.sim);
}
BENCHMARK(BM_DrawPlanTab)->Unit(benchmark::kMicrosecond);

// Line 10, train 6255 from section 36 over one intermediate section to 9:
// two route requests with every check and setting, the move to the
// completed lines and two draws of the tab.
void BM_ExecutePlanLine(benchmark::State& state) {
  ShowingThePlan s;
  constexpr int kLine = 10;
  s.io->SetMouse(100, 8 * (kPlanFirstTextRow + kLine - 2) + 2, 2);
  s.sim->st.ActivePlanLine = kLine;
  const Station fresh = s.sim->st;
  for (auto _ : state) {
    state.PauseTiming();
    s.sim->st = fresh;
    state.ResumeTiming();
    ExecutePlanLine(*s.sim);
  }
  state.counters["completed"] = s.sim->st.CompletedLines.PlanTrainNumber[1] == 6255 ? 1 : 0;
}
BENCHMARK(BM_ExecutePlanLine)->Unit(benchmark::kMicrosecond);

}  // namespace
