/*
 * Finds how many coming passes cannot act and accounts for them in one step. SkipQuietPasses first
 * refuses when input or a step may act, then takes the distance to the next due time, which the
 * call chance draws may shorten. AsSkipped makes the few changes such passes leave in the station.
 * In check mode the passes run for real and are compared with that shortcut.
 */
#include "frame/skip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "frame/main_loop.h"
#include "model/next_due.h"
#include "model/state_dump.h"
#include "plan/communications.h"

namespace zolmer {
namespace {

// While the write count still equals ButtonsUpAfter the scan is spared; otherwise the buttons are
// searched, numbered from 1.
bool AnyButtonPushed(const Station& st) {
  if (st.ButtonPressed.Writes() == st.ButtonsUpAfter) return false;
  for (int i = 1; i <= st.ButtonCount; ++i) {
    if (st.ButtonPressed[i] == 1) return true;
  }
  return false;
}

// What a skipped pass leaves behind beside the clock and the draws.
void AsSkipped(Station& st, std::int64_t passes) {
  st.PassCount += static_cast<std::uint32_t>(passes);
  st.LastKey.clear();
  st.MouseLatch = 0;
}

[[noreturn]] void Differs(Millis from, std::int64_t passes, const char* what) {
  std::fprintf(stderr, "zolmer: skipping %lld quiet passes from clock %lld would have changed %s\n",
               static_cast<long long>(passes), static_cast<long long>(from), what);
  std::abort();
}

// Runs the passes and compares them with skipping them.
void RunAndCompare(Sim& sim, std::int64_t passes, bool draws) {
  Platform& io = sim.io;
  const Millis from = io.Clock();
  // The expected outcome is prepared on a copy before the passes change the station.
  Station skipped = sim.st;
  AsSkipped(skipped, passes);
  // On the heap: the screen is too large for a small stack.
  const std::vector<std::uint8_t> pixels(io.screen.Pixels().begin(), io.screen.Pixels().end());
  const auto palette = io.screen.Palette();
  const std::uint64_t logBytes = io.LogBytes();
  const std::uint64_t randomDraws = io.RandomDraws() + (draws ? static_cast<std::uint64_t>(passes) : 0);
  for (std::int64_t i = 0; i < passes && !io.ExitRequested(); ++i) RunPass(sim);
  if (io.ExitRequested()) Differs(from, passes, "whether the program ends");
  if (io.Clock() != from + passes) Differs(from, passes, "the clock");
  if (io.RandomDraws() != randomDraws) Differs(from, passes, "the random draws");
  if (!std::equal(pixels.begin(), pixels.end(), io.screen.Pixels().begin()) || io.screen.Palette() != palette) {
    Differs(from, passes, "the screen");
  }
  if (io.LogBytes() != logBytes) Differs(from, passes, "the log");
  const std::string run = StateJson(sim);
  // StateJson reads a whole Sim, so the copy is swapped in for its dump and back out, leaving the
  // state the passes produced.
  std::swap(sim.st, skipped);
  const std::string skip = StateJson(sim);
  std::swap(sim.st, skipped);
  if (run != skip) Differs(from, passes, "the state");
}

}  // namespace

std::int64_t SkipQuietPasses(Sim& sim, Millis limit) {
  Station& st = sim.st;
  Platform& io = sim.io;
  if (sim.skip == SkipMode::kOff || StepMayAct(st, false) || io.ExitRequested()) return 0;
  if (io.MouseButtons() != 0 || AnyButtonPushed(st)) return 0;
  const Millis now = io.Clock();
  // The pass that reaches the due time must run, hence the - 1: at clock 1000 with the next due at
  // 1500 and limit 2000, 499 passes are skipped and the next one lands on 1500.
  std::int64_t passes = std::min(NextDueClock(sim) - 1, limit) - now;
  if (passes <= 0) return 0;
  const bool draws = CallChanceDrawnEachPass(st);
  const bool check = sim.skip == SkipMode::kCheck;
  if (draws) passes = DrawCallChances(sim, passes, check);
  // The draws can cut the count down, so it is tested again before the clock moves.
  if (passes <= 0) return 0;
  if (check) {
    RunAndCompare(sim, passes, draws);
    return passes;
  }
  io.AdvanceClock(passes);
  AsSkipped(st, passes);
  return passes;
}

std::optional<SkipMode> ParseSkipMode(std::string_view text) {
  if (text == "on") return SkipMode::kOn;
  if (text == "off") return SkipMode::kOff;
  if (text == "check") return SkipMode::kCheck;
  return std::nullopt;
}

}  // namespace zolmer
