// The browser driver: start-up, the resumed part of a stored session, then
// passes in batches on every animation frame, paced like the window.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "frame/main_loop.h"
#include "model/state_dump.h"
#include "platform/headless/script.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_platform.h"

#ifndef ZOLMER_VERSION
#define ZOLMER_VERSION "0"
#endif

namespace zolmer {

namespace {

// The page asks for the state between frames, also after the program ended,
// so the driver's one platform and Sim live as long as the page.
std::unique_ptr<WebPlatform> g_io;
std::unique_ptr<Sim> g_sim;
std::string g_dump;

// Wall time a frame may spend on passes, so the page stays responsive when the
// speed asks for more than the machine can do.
constexpr double kFrameBudgetMillis = 12.0;
constexpr double kReplaySliceMillis = 50.0;

void Flush(WebPlatform& io) {
  const std::string fresh = io.recorder.TakeNew();
  zolmer_page_record(fresh.c_str(), static_cast<double>(io.Clock()), static_cast<double>(io.recorder.LastClock()));
}

// Runs passes up to `until` without pacing or presenting, letting the page draw
// a frame now and then. False when the program ended on the way.
bool ReplayPasses(Sim& sim, WebPlatform& io, Millis until, double& sliceEnd) {
  for (unsigned passes = 1; io.Clock() < until; ++passes) {
    io.BeginPass();
    RunPass(sim);
    if (io.ExitRequested()) return false;
    if ((passes & 1023) == 0 && zolmer_page_now() > sliceEnd) {
      zolmer_page_frame();
      sliceEnd = zolmer_page_now() + kReplaySliceMillis;
    }
  }
  return true;
}

// Replays a stored recording so the session goes on where it was. The
// recording holds only what the recorder writes.
bool Resume(Sim& sim, WebPlatform& io, const std::string& text, Millis endClock, std::string& err) {
  const std::optional<Script> script = ParseScript("stored session", text, err);
  if (!script) return false;
  // Where the recording leaves the clock and the mouse, for the lines to come.
  Millis lastClock = io.Clock();
  int x = 0, y = 0, buttons = 0;
  for (const ScriptCommand& cmd : script->commands) {
    switch (cmd.op) {
      case ScriptOp::Wait:
        lastClock += cmd.a;
        break;
      case ScriptOp::Hold:
        buttons = static_cast<int>(cmd.a);
        x = static_cast<int>(cmd.b);
        y = static_cast<int>(cmd.c);
        break;
      case ScriptOp::Release:
        buttons = 0;
        break;
      case ScriptOp::Key:
      case ScriptOp::Answer:
        break;
      default:
        err = "stored session:" + std::to_string(cmd.line) + ": not a line of a browser recording";
        return false;
    }
  }
  io.recorder.Continue(text, lastClock, x, y, buttons);

  zolmer_page_status("Resuming the stored session...");
  io.SetReplaying(true);
  double sliceEnd = zolmer_page_now() + kReplaySliceMillis;
  bool running = true;
  for (const ScriptCommand& cmd : script->commands) {
    if (!running) break;
    switch (cmd.op) {
      case ScriptOp::Wait:
        running = ReplayPasses(sim, io, io.Clock() + cmd.a, sliceEnd);
        break;
      case ScriptOp::Key:
        io.QueueKey(cmd.text);
        break;
      case ScriptOp::Hold:
        io.SetReplayMouse(static_cast<int>(cmd.b), static_cast<int>(cmd.c), static_cast<int>(cmd.a));
        break;
      case ScriptOp::Release:
        io.SetReplayMouse(io.MouseX(), io.MouseY(), 0);
        break;
      case ScriptOp::Answer:
        io.QueueAnswer(static_cast<int>(cmd.a), cmd.b);
        break;
      default:
        break;
    }
  }
  // The inputs of the last lines are taken by the passes up to where the session stood.
  if (running) ReplayPasses(sim, io, std::max(endClock, lastClock + 1), sliceEnd);
  io.SetReplaying(false);
  zolmer_page_status("");
  return true;
}

void Run() {
  WebOptions options;
  options.seed = static_cast<std::uint64_t>(zolmer_page_seed());
  options.startClock = static_cast<Millis>(zolmer_page_start_clock());
  options.speed = zolmer_page_speed();
  g_io = std::make_unique<WebPlatform>(options);
  g_sim = std::make_unique<Sim>(*g_io);
  WebPlatform& io = *g_io;
  Sim* sim = g_sim.get();
  StartUp(*sim);
  if (io.ExitRequested()) {
    zolmer_page_ended(io.ExitCode(), "the simulation could not start");
    return;
  }

  char* stored = zolmer_page_stored_recording();
  if (stored != nullptr) {
    const std::string text(stored);
    std::free(stored);
    std::string err;
    if (!Resume(*sim, io, text, static_cast<Millis>(zolmer_page_end_clock()), err)) {
      zolmer_page_ended(2, ("the stored session cannot be resumed: " + err).c_str());
      return;
    }
  } else {
    io.recorder.Begin(ZOLMER_VERSION, options.seed, options.startClock, io.Clock());
  }
  Flush(io);

  zolmer_page_clear_events();
  io.Rebase(zolmer_page_now(), 0);
  while (!io.ExitRequested()) {
    io.PresentIfChanged();
    const double now = zolmer_page_frame();
    if (!io.TakePageState(now)) continue;
    io.TakeEvents();
    const Millis target = io.Target(now);
    const double budgetEnd = now + kFrameBudgetMillis;
    for (unsigned passes = 1; io.Clock() < target && !io.ExitRequested(); ++passes) {
      io.BeginPass();
      RunPass(*sim);
      if ((passes & 255) == 0 && zolmer_page_now() > budgetEnd) break;
    }
    // Beyond a second of wall time behind, the clock is left to run late.
    const double wallLag = static_cast<double>(io.Target(zolmer_page_now()) - io.Clock()) / io.Speed();
    if (wallLag > 1000.0) io.Rebase(zolmer_page_now(), 0);
    Flush(io);
  }
  const int status = Shutdown(*sim, io.ExitCode());
  io.PresentIfChanged();
  Flush(io);
  zolmer_page_ended(status, io.FileError().empty() ? "" : ("writing the log failed: " + io.FileError()).c_str());
}

}  // namespace
}  // namespace zolmer

extern "C" {

// The state as the headless `dump` writes it.
EMSCRIPTEN_KEEPALIVE const char* zolmer_dump() {
  if (zolmer::g_sim == nullptr) return "";
  zolmer::g_dump = zolmer::StateJson(*zolmer::g_sim);
  return zolmer::g_dump.c_str();
}

}  // extern "C"

int main() {
  zolmer::Run();
  return 0;
}
