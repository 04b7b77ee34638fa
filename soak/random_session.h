// A random operator session: a seed and a length give the same script
// commands on every machine and library, run as any script is, by the
// ScriptRunner, on a started Sim on the headless platform.
//
//   HeadlessPlatform io(seed);
//   io.SetFallbackAnswer(true);           // a box with no answer queued takes its last button
//   Sim sim(io, logPath);
//   StartUp(sim);
//   const Script session = RandomSession(seed, 10000, sim.st);
//   ScriptRunner runner(sim, io, session, [&] { /* after every pass */ });
//   for (const ScriptCommand& c : session.commands) {
//     if (!PlaySessionCommand(runner, io, c)) break;  // the program ended
//   }
//
// Clicks on buttons and holds on sections are aimed with the station's
// layout, which the start-up reads; any started station has the same one.
#pragma once

#include <cstdint>

#include "frontends/headless/headless_platform.h"
#include "model/station.h"
#include "session/script.h"

namespace zolmer {

struct SessionOptions {
  // The hand keys "a", "s", "d", "f" throw switches whatever locks them.
  bool handThrows = false;
};

// count commands; a key, a hold and a release each come with the pass that
// reads them ("wait 1"), as one operator action.
Script RandomSession(std::uint64_t seed, std::size_t count, const Station& layout, const SessionOptions& options = {});

// Carries out one command of a session; false once the program has ended
// (quit, incident, a log failure) or a command could not be carried out. An
// answer is dropped while two wait: most sessions open few boxes, and more
// would only pile up.
bool PlaySessionCommand(ScriptRunner& runner, HeadlessPlatform& io, const ScriptCommand& cmd);

}  // namespace zolmer
