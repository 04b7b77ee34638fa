// Drives a headless Sim with a session decoded from the fuzz bytes and checks
// the interlocking's safety rules and the log after every pass; a violation
// aborts with the rule it broke.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/main_loop.h"
#include "fuzz/input_stream.h"
#include "soak/random_session.h"
#include "soak/safety_rules.h"

namespace {

using namespace zolmer;

// An input's commands stop once this much clock has gone by, so one input
// stays well under a second.
constexpr Millis kClockBudget = 30000;

std::string& LogPath() {
  static std::string path = "/tmp/zolmer_fuzz_sim_" + std::to_string(getpid()) + ".log";
  return path;
}

[[noreturn]] void Violation(const std::string& what) {
  std::fprintf(stderr, "safety violation: %s\n", what.c_str());
  std::abort();
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Script session = DecodeSession(data, size);
  std::string broken;
  {
    HeadlessPlatform io(1);
    io.SetFallbackAnswer(true);
    Sim sim(io, LogPath());
    unlink(LogPath().c_str());
    StartUp(sim);
    SafetyRules rules;
    rules.Start(sim.st);
    sim.switchWatch = &rules;
    ScriptRunner runner(sim, io, session, [&] {
      if (broken.empty()) broken = rules.AfterPass(sim.st, HandThrownSwitch(sim.st.LastKey));
    });
    const Millis end = io.Clock() + kClockBudget;
    for (ScriptCommand cmd : session.commands) {
      if (io.Clock() >= end) break;
      if (cmd.op == ScriptOp::Wait) cmd.a = std::min<long long>(cmd.a, end - io.Clock());
      const bool more = PlaySessionCommand(runner, io, cmd);
      if (!broken.empty()) Violation(broken + " after " + ScriptLine(session, cmd));
      if (!more) break;
    }
    io.CloseFile();
  }
  LogRules log;
  broken = log.Feed(ReadAll(LogPath()));
  if (broken.empty()) broken = log.Finish();
  if (!broken.empty()) Violation(broken);
  unlink(LogPath().c_str());
  return 0;
}
