#include "operator_recording.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "interlocking/route_tables.h"
#include "model/state_hash.h"
#include "plan/incident.h"
#include "session/recorder.h"
#include "session/script.h"

namespace zolmer {
namespace {

// SplitMix64: the same numbers from every standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  long long Between(long long low, long long high) {
    return low + static_cast<long long>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

std::string TempLog(const char* what) {
  return "/tmp/zolmer_bench_" + std::string(what) + "_" + std::to_string(getpid()) + ".log";
}

}  // namespace

std::string OperatorScript(std::uint64_t seed, Millis length, Millis minGap, Millis maxGap) {
  // Where the section boxes are, as any started station has them.
  HeadlessPlatform io;
  auto sim = std::make_unique<Sim>(io, TempLog("layout"));
  StartUp(*sim);
  const Station& st = sim->st;
  const auto& routes = AllRoutes();
  Dice dice(seed);
  std::string out;
  auto click = [&](int section) {
    out += "hold left " + std::to_string(st.SectionLabelX[section] + 10) + " " +
           std::to_string(st.SectionLabelY[section] + 2) + "\nwait 1\nrelease\nwait 1\n";
  };
  // Every other action, on average, revokes the route set last, so that set
  // routes do not pile up beyond what trains release.
  const RouteRow* last = nullptr;
  for (Millis at = 0; at < length;) {
    const Millis gap = dice.Between(minGap, maxGap);
    out += "wait " + std::to_string(gap) + "\n";
    at += gap;
    const RouteRow* row = last;
    if (last != nullptr && dice.Between(0, 1) == 0) {
      out += "key F3\nwait 1\n";
      last = nullptr;
    } else {
      // Like an operator who reads the alarm, never into track 7: a train let
      // in during the incident would end the session.
      do {
        row = &routes[static_cast<std::size_t>(dice.Between(0, static_cast<long long>(routes.size()) - 1))];
      } while (std::abs(row->FromSection) == kTrack7 || std::abs(row->ToSection) == kTrack7);
      out += "key F1\nwait 1\n";
      last = row;
    }
    // A negative end marks a one-way row; the section is its magnitude.
    click(std::abs(row->FromSection));
    click(std::abs(row->ToSection));
    at += 5;
  }
  io.CloseFile();
  unlink(sim->logPath.c_str());
  return out;
}

std::string AsRecording(const std::string& script, std::uint64_t seed, std::string& err) {
  const std::optional<Script> parsed = ParseScript("operator", script, err);
  if (!parsed) return "";
  // No fallback answer: a message box would need an answer line the
  // recording does not have, so one stops the making instead.
  HeadlessPlatform io(seed, kHeadlessStartClock);
  auto sim = std::make_unique<Sim>(io, TempLog("recording"));
  StartUp(*sim);
  std::string out = std::string(kRecordingMark) + "bench session, recorded by operator_recording" +
                    "; replay with: zolmer --headless --script FILE\nseed " + std::to_string(seed) +
                    "\nstart 12:00:00.000\n";
  // The clock after each pass that changed the simulated minute, with the
  // state's hash then: where the window's recorder writes its checkpoints.
  std::vector<std::pair<Millis, std::string>> checkpoints;
  int minute = sim->st.SimTime;
  ScriptRunner runner(*sim, io, *parsed, [&] {
    if (sim->st.SimTime == minute) return;
    minute = sim->st.SimTime;
    checkpoints.emplace_back(io.Clock(), StateHash(*sim));
  });
  for (const ScriptCommand& cmd : parsed->commands) {
    const Millis from = io.Clock();
    checkpoints.clear();
    if (!runner.Execute(cmd)) {
      err = "the operator script stopped at line " + std::to_string(cmd.line);
      return "";
    }
    // A wait is cut only where a checkpoint falls; whole, it stays as it was
    // (a pass that sounds a tone moves the clock by more than 1 ms).
    if (cmd.op != ScriptOp::Wait || checkpoints.empty()) {
      out += ScriptLine(*parsed, cmd) + "\n";
      continue;
    }
    Millis done = from;
    for (const auto& [clock, hash] : checkpoints) {
      if (clock > done) out += "wait " + std::to_string(clock - done) + "\n";
      out += "checkpoint " + hash + "\n";
      done = clock;
    }
    if (io.Clock() > done) out += "wait " + std::to_string(io.Clock() - done) + "\n";
  }
  if (io.Unanswered()) err = "a message box opened in the operator script";
  if (io.ExitRequested()) err = "the program ended before the operator script did";
  io.CloseFile();
  unlink(sim->logPath.c_str());
  return err.empty() ? out : "";
}

}  // namespace zolmer
