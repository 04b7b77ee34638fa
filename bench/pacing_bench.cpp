// The window's pacing without a window: the real clock, the real Pacer and
// NextDueClock, sleeping and skipping quiet passes as the window does, for
// two seconds of the wall at each speed. Reports the clock's share of speed
// times the wall (1 keeps up) and the processor's share of the wall.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "frame/main_loop.h"
#include "frame/skip.h"
#include "frontends/headless/headless_platform.h"
#include "frontends/shared/pacing.h"
#include "model/next_due.h"

namespace {

using namespace zolmer;
using namespace std::chrono_literals;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_WindowPacing(benchmark::State& state) {
  const double speed = static_cast<double>(state.range(0));
  double kept = 0;
  double cpu = 0;
  for (auto _ : state) {
    HeadlessPlatform io;
    auto sim = std::make_unique<Sim>(io, "/tmp/zolmer_bench_pace_" + std::to_string(getpid()) + ".log");
    StartUp(*sim);
    auto now = Pacer::WallClock::now();
    Pacer pacer(speed, now, io.Clock());
    const auto start = now;
    const Millis clockAtStart = io.Clock();
    const double cpuAtStart = CpuSeconds();
    while (now - start < 2s) {
      const Millis owed = pacer.Owed(now, io.Clock());
      if (owed > 0) {
        // As the window runs a batch that took no input: a pass, then the
        // rest of the batch as far as nothing happens in it.
        for (Millis left = std::min<Millis>(owed, 1000); left > 0;) {
          RunPass(*sim);
          left -= 1 + SkipQuietPasses(*sim, io.Clock() + left - 1);
        }
      } else {
        const bool changed = io.screen.TakeChanged();
        // Never less than the window's shortest sleep.
        std::this_thread::sleep_until(std::max(pacer.WallOf(changed ? io.Clock() + 1 : NextDueClock(*sim)), now + 1ms));
      }
      now = Pacer::WallClock::now();
    }
    // The passes owed for the last sleep, as the window runs them on waking.
    for (Millis owed = pacer.Owed(now, io.Clock()); owed > 0;) {
      RunPass(*sim);
      owed -= 1 + SkipQuietPasses(*sim, io.Clock() + owed - 1);
    }
    const double wall = std::chrono::duration<double, std::milli>(now - start).count();
    kept = static_cast<double>(io.Clock() - clockAtStart) / (speed * wall);
    cpu = (CpuSeconds() - cpuAtStart) * 1000.0 / wall;
    io.CloseFile();
    unlink(sim->logPath.c_str());
  }
  state.counters["clock_per_speed_wall"] = kept;
  state.counters["cpu_share"] = cpu;
}
BENCHMARK(BM_WindowPacing)->Arg(1)->Arg(100)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
