// A random operator session: a seed and a length give the same commands on
// every machine and library, and ApplyCommand plays one of them into a
// started Sim on the headless platform.
//
//   HeadlessPlatform io(seed);
//   io.SetFallbackAnswer(true);           // a box with no answer queued takes its last button
//   Sim sim(io, logPath);
//   StartUp(sim);
//   for (const SessionCommand& c : RandomSession(seed, 10000)) {
//     if (!ApplyCommand(sim, io, c, [&] { /* after every pass */ })) break;  // the program ended
//   }
//
// Commands that aim at a section, signal or button are resolved against the
// Sim's layout when applied, so the sequence itself needs no Sim.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontends/headless/headless_platform.h"
#include "model/sim.h"

namespace zolmer {

enum class SessionOp {
  Key,      // queue `key`, then one pass reads it
  Click,    // `buttons` down for one pass, then up for one pass
  Hold,     // `buttons` held from now on, then one pass
  Release,  // all buttons up, then one pass
  Answer,   // queue `answer` for the next message box, open for `ms`
  Wait,     // passes until the clock has moved on by `ms`
};

// Where a mouse command points: a pixel, or the hit point of an element.
enum class SessionAim { Pixel, Section, Signal, Button };

struct SessionCommand {
  SessionOp op = SessionOp::Wait;
  std::string key;  // one sign, or NUL and a scan code
  SessionAim aim = SessionAim::Pixel;
  int x = 0;  // Pixel: the point; Section, Signal, Button: the element in x
  int y = 0;
  int buttons = 0;  // 1 left, 2 right, 3 both
  int answer = 0;
  Millis ms = 0;
};

struct SessionOptions {
  // The hand keys "a", "s", "d", "f" throw switches whatever locks them.
  bool handThrows = false;
};

std::vector<SessionCommand> RandomSession(std::uint64_t seed, std::size_t count, const SessionOptions& options = {});

// Runs the passes of one command; afterPass (may be empty) runs after each.
// Returns false once the program has ended (quit, incident, a log failure) or
// a message box found no answer.
bool ApplyCommand(Sim& sim, HeadlessPlatform& io, const SessionCommand& cmd,
                  const std::function<void()>& afterPass = {});

// One line for reports, close to the headless script's words.
std::string DescribeCommand(const SessionCommand& cmd);

}  // namespace zolmer
