#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frame/log_failure.h"
#include "frame/main_loop.h"
#include "model/next_due.h"
#include "model/sim.h"
#include "platform/sdl/sdl_platform.h"

namespace zolmer {

namespace {

int NoDisplay(const char* reason) {
  std::fprintf(stderr, "zolmer: no display available (SDL: %s); use --headless --script FILE to run without a window\n",
               reason);
  return 1;
}

int Run(const WindowOptions& options) {
  SdlPlatform io(options);
  if (!io.Ready()) return NoDisplay(io.OpenError().c_str());
  auto sim = std::make_unique<Sim>(io, options.logPath.empty() ? std::string(kDefaultLogPath) : options.logPath);
  StartUp(*sim);
  io.SetNextDue([&sim] { return NextDueClock(*sim); });
  while (!io.ExitRequested()) {
    io.PaceBeforePass();
    RunPass(*sim);
    OfferStopAfterLogFailure(*sim);
  }
  return Shutdown(*sim, io.ExitCode());
}

}  // namespace

int RunWindow(const WindowOptions& options) {
  // Ctrl+C in the terminal keeps its usual meaning instead of becoming a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    int status = NoDisplay(SDL_GetError());
    SDL_Quit();
    return status;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window, unless such a driver was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    return NoDisplay(("only the " + driver + " video driver is available").c_str());
  }
  int status = Run(options);
  SDL_Quit();
  return status;
}

}  // namespace zolmer
