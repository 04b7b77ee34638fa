// zolmer-soak: random operator sessions run in-process, with the safety rules
// checked after every pass.
//
//   zolmer-soak --seeds A-B --commands N [--jobs J] [--hand-throws]
//
// Each seed of A..B gets a session of N commands. A program end in between
// (END and "Ja", the incident) starts the station afresh and the session goes
// on. The last line is the summary; on a violation the status is 1 and each
// broken seed is reported with the command that broke a rule, as the line of
// a script it is, so that "--seeds S-S --commands I" shows it again.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frame/main_loop.h"
#include "soak/random_session.h"
#include "soak/safety_rules.h"

namespace {

using namespace zolmer;

constexpr std::string_view kUsage =
    "Usage: zolmer-soak --seeds A-B --commands N [--jobs J] [--hand-throws] [--plant I]\n"
    "  --seeds A-B     the seeds to run, A to B inclusive\n"
    "  --commands N    operator commands per seed\n"
    "  --jobs J        seeds run at once (default: the number of processors)\n"
    "  --hand-throws   include the keys that throw switches by hand\n"
    "  --plant I       after command I, throw a held switch behind the interlocking's\n"
    "                  back (shows that the check catches a violation)\n";

// A jobs of 0 means not given, and main then puts in the processor count. A plant of 0 means that
// RunSeed throws nothing.
struct Options {
  std::uint64_t firstSeed = 0;
  std::uint64_t lastSeed = 0;
  std::size_t commands = 0;
  unsigned jobs = 0;
  bool handThrows = false;
  std::size_t plant = 0;
};

// One worker fills this for one seed. main uses another as the running sum over the seeds and
// leaves its violation empty.
struct SeedResult {
  std::uint64_t commands = 0;
  std::uint64_t passes = 0;
  std::uint64_t checks = 0;
  std::string violation;  // "" when clean
};

// Takes a text that is a number from its first to its last character. "12x" fails because the
// parse stops before the end, and "" fails with an error, which is how a missing option value is
// caught. With the unsigned types used here a leading minus fails too, and so does a number too
// large for T.
template <typename T>
bool Number(std::string_view text, T& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The log of one run of a seed, read as it grows.
class LogWatch {
 public:
  // There is no O_CREAT, so the file must exist by now. If it does not, fd_ stays negative and
  // Check reports that.
  explicit LogWatch(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~LogWatch() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor a second time.
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // The descriptor keeps its offset between calls, so this reads just what the log gained since
  // the last call, in pieces of at most 65536 bytes. It stops at the first piece that breaks a
  // rule.
  std::string Check() {
    if (fd_ < 0) return "(d) the log cannot be read";
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return {};
      std::string broken = rules.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      if (!broken.empty()) return broken;
    }
  }
  // Drains the rest of the log first, so that the closing rules judge all of it. Call it after the
  // platform has closed the file.
  std::string Finish() {
    std::string broken = Check();
    return broken.empty() ? rules.Finish() : broken;
  }

  LogRules rules;

 private:
  int fd_;
};

// One run of the station, from start-up until the program ends.
struct Run {
  // The order matters. The old log is removed before StartUp, and the reader opens the path after
  // it. The rules start from the station as start-up left it, and they are hooked to the switches
  // last, so throws during start-up do not reach them.
  Run(std::uint64_t seed, const std::string& logPath) : io(seed), sim(io, logPath) {
    io.SetFallbackAnswer(true);
    unlink(logPath.c_str());
    StartUp(sim);
    log = std::make_unique<LogWatch>(logPath);
    rules.Start(sim.st);
    sim.switchWatch = &rules;
  }
  // Declared before sim, which is constructed with a reference to it.
  HeadlessPlatform io;
  Sim sim;
  SafetyRules rules;
  std::unique_ptr<LogWatch> log;
};

// Throws the first held switch by hand, behind the interlocking's back.
bool PlantViolation(Station& st) {
  for (int w = 1; w <= kSwitchCount; ++w) {
    // Held means locked by a route, locked by time or occupied. The position is written straight
    // into the table, with 1 becoming 0 and anything else becoming 1. With no switch held the
    // result is false, and RunSeed tries again after the next command.
    if (st.SwitchRouteLock[w] > 0 || st.SwitchTimeLock[w] > 0 || st.SwitchOccupancy[w] > 0) {
      st.SwitchPosition[w] = st.SwitchPosition[w] == 1 ? 0 : 1;
      return true;
    }
  }
  return false;
}

// A command as its script line; the pass that reads a key or a mouse state
// is named with what it reads.
std::string Described(const Script& session, std::size_t index) {
  const ScriptCommand& cmd = session.commands[index];
  std::string line = ScriptLine(session, cmd);
  if (index == 0 || cmd.op != ScriptOp::Wait || cmd.a != 1) return line;
  const ScriptCommand& before = session.commands[index - 1];
  if (before.op == ScriptOp::Key || before.op == ScriptOp::Hold || before.op == ScriptOp::Release) {
    line = ScriptLine(session, before) + ", " + line;
  }
  return line;
}

// Plays the whole session of one seed. Its station, its platform and its log, named after the
// seed, belong to this call, so several workers can run it at once. broken keeps the first
// violation found, and "" means none so far.
SeedResult RunSeed(std::uint64_t seed, const Options& options, const std::string& dir) {
  SeedResult result;
  const std::string logPath = dir + "/seed-" + std::to_string(seed) + ".log";
  std::uint64_t restarts = 0;
  std::uint64_t retiredChecks = 0;
  auto run = std::make_unique<Run>(seed, logPath);
  // Made once, from the first run's station after start-up. Later restarts go on with the same
  // session.
  const Script session = RandomSession(seed, options.commands, run->sim.st, {options.handThrows});
  bool planted = false;
  std::string broken;
  // Captures the pointer run and not the station behind it, so after a restart the same function
  // checks the new station.
  auto afterPass = [&] {
    ++result.passes;
    if (broken.empty()) broken = run->rules.AfterPass(run->sim.st, HandThrownSwitch(run->sim.st.LastKey));
  };
  auto runner = std::make_unique<ScriptRunner>(run->sim, run->io, session, afterPass);

  auto fail = [&](std::size_t index, const std::string& why) {
    // Commands are counted from 1 here: index 41 is reported as command 42, the number to give to
    // --commands.
    result.violation = "seed " + std::to_string(seed) + ", command " + std::to_string(index + 1) + " (" +
                       Described(session, index) + "): " + why;
  };
  for (std::size_t i = 0; i < session.commands.size(); ++i) {
    ++result.commands;
    PlaySessionCommand(*runner, run->io, session.commands[i]);
    // A rule broken during a pass comes first, then the log, then a failed write. Later findings
    // do not replace an earlier one.
    if (broken.empty()) broken = run->log->Check();
    if (broken.empty() && !run->io.FileError().empty()) broken = "(d) writing the log failed: " + run->io.FileError();
    if (!broken.empty()) {
      fail(i, broken);
      break;
    }
    // Comes after the checks of this command, so the passes of the next one are the first that can
    // notice the throw. With --plant 5 it happens at i = 4, and command 6 is the earliest to be
    // reported.
    if (options.plant > 0 && i + 1 >= options.plant && !planted) planted = PlantViolation(run->sim.st);
    if (run->io.ExitRequested()) {
      // Closed before the last read, so that Finish sees the complete log.
      run->io.CloseFile();
      broken = run->log->Finish();
      if (!broken.empty()) {
        fail(i, broken);
        break;
      }
      // The counters go with the old run, so they are saved before it is replaced.
      retiredChecks += run->rules.checks() + run->log->rules.checks();
      ++restarts;
      // Gives the platform another seed after each restart, still derived from the session's own,
      // so the whole can be repeated. The new Run is built before the old one is freed. Its unlink
      // takes away the name of the old log while the old reader still holds its descriptor.
      run = std::make_unique<Run>(seed + restarts * 0x9E3779B97F4A7C15ULL, logPath);
      // The old runner refers to the station and platform just freed, so it has to be replaced
      // along with them.
      runner = std::make_unique<ScriptRunner>(run->sim, run->io, session, afterPass);
    }
  }
  if (result.violation.empty()) {
    run->io.CloseFile();
    broken = run->log->Finish();
    if (!broken.empty()) fail(session.commands.size() - 1, broken);
  }
  // A run that broke at its end left the loop before it was added to retiredChecks, so it is
  // counted once.
  result.checks = retiredChecks + run->rules.checks() + run->log->rules.checks();
  // The log of a broken seed stays for a look; clean ones go.
  if (result.violation.empty()) {
    unlink(logPath.c_str());
  } else {
    result.violation += " (log: " + logPath + ")";
  }
  return result;
}

int Usage(const std::string& what) {
  std::cerr << "zolmer-soak: " << what << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool seeds = false;
  bool commands = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Empty when the option is the last argument. The number checks below then refuse it.
    const std::string_view value = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
    if (arg == "--help") {
      std::cout << kUsage;
      return std::cout.flush() ? 0 : 1;
    } else if (arg == "--hand-throws") {
      options.handThrows = true;
    } else if (arg == "--seeds") {
      // "3-7" splits into "3" and "7". "-7" has nothing before the dash and is refused.
      const std::size_t dash = value.find('-');
      if (seeds || dash == std::string_view::npos || !Number(value.substr(0, dash), options.firstSeed) ||
          !Number(value.substr(dash + 1), options.lastSeed) || options.lastSeed < options.firstSeed) {
        return Usage("--seeds needs A-B, two whole numbers with A <= B, once");
      }
      seeds = true;
      ++i;
    } else if (arg == "--commands") {
      if (commands || !Number(value, options.commands) || options.commands == 0) {
        return Usage("--commands needs a whole number above 0, once");
      }
      commands = true;
      ++i;
    } else if (arg == "--jobs") {
      if (!Number(value, options.jobs) || options.jobs == 0 || options.jobs > 1024) {
        return Usage("--jobs needs a whole number from 1 to 1024");
      }
      ++i;
    } else if (arg == "--plant") {
      if (!Number(value, options.plant) || options.plant == 0) return Usage("--plant needs a command number from 1");
      ++i;
    } else {
      return Usage("unknown option '" + std::string(arg) + "'");
    }
  }
  if (!seeds || !commands) return Usage("--seeds and --commands are needed");
  // hardware_concurrency may return 0 when the number is not known, hence the minimum of one.
  if (options.jobs == 0) options.jobs = std::max(1U, std::thread::hardware_concurrency());

  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zolmer-soak-XXXXXX";
  // mkdtemp replaces the six X's in place, so from here on dir holds the real name.
  if (mkdtemp(dir.data()) == nullptr) {
    std::perror(("zolmer-soak: cannot make a folder for the logs in " + dir).c_str());
    return 2;
  }

  const std::uint64_t count = options.lastSeed - options.firstSeed + 1;
  std::vector<SeedResult> results(count);
  std::atomic<std::uint64_t> next{0};
  std::vector<std::thread> workers;
  // No more threads than seeds: with 3 seeds and 8 jobs, 3 are started.
  const auto jobs = static_cast<unsigned>(std::min<std::uint64_t>(options.jobs, count));
  for (unsigned j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      // The atomic counter hands each index to one worker, which writes to that slot alone. The
      // vector has its full size beforehand, so no lock is needed.
      for (std::uint64_t k = next++; k < count; k = next++) results[k] = RunSeed(options.firstSeed + k, options, dir);
    });
  }
  for (std::thread& w : workers) w.join();

  SeedResult total;
  std::uint64_t violations = 0;
  // Reported in seed order, whichever worker finished first.
  for (const SeedResult& r : results) {
    total.commands += r.commands;
    total.passes += r.passes;
    total.checks += r.checks;
    if (!r.violation.empty()) {
      ++violations;
      std::cout << "violation: " << r.violation << '\n';
    }
  }
  // rmdir removes an empty folder only, and RunSeed has already removed the logs of seeds without
  // a violation.
  if (violations == 0) rmdir(dir.c_str());
  std::cout << total.commands << " commands, " << total.passes << " passes, " << total.checks << " checks, "
            << violations << " violations" << std::endl;
  return violations == 0 ? 0 : 1;
}
