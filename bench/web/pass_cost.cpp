// Added to the page's program for measuring only (the zolmer_web_measure
// target): the afternoon's passes without an operator, as BM_Afternoon runs
// them natively, timed with the page's clock.
#include <emscripten.h>

#include <memory>

#include "frame/main_loop.h"
#include "frontends/web/web_platform.h"
#include "platform/clock.h"

extern "C" EMSCRIPTEN_KEEPALIVE double zolmer_measure_pass_ns(int until) {
  // The page's own platform, so that the program holds no other (a second
  // kind would change what the compiler can make of the calls through it).
  zolmer::WebOptions options;
  options.seed = 1;
  options.startClock = zolmer::kHeadlessStartClock;
  zolmer::WebPlatform io(options);
  auto sim = std::make_unique<zolmer::Sim>(io, "/measure.log");
  zolmer::StartUp(*sim);
  double passes = 0;
  const double start = emscripten_get_now();
  while (sim->st.SimTime < until) {
    zolmer::RunPass(*sim);
    ++passes;
  }
  const double ms = emscripten_get_now() - start;
  io.CloseFile();
  return passes > 0 ? ms * 1e6 / passes : 0;
}
