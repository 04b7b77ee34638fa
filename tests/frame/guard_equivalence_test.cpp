// The guards that let a pass skip steps must change nothing: random operator
// sessions run once with every guard forced open and once as usual give the
// same log and the same state dump, byte for byte, every few thousand passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "model/state_dump.h"
#include "soak/random_session.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

constexpr int kSeeds = 24;
// A key, a hold or a release and the pass that reads it are two commands.
constexpr std::size_t kCommands = 520;
constexpr long kEvery = 2000;  // passes between comparisons

// The log without its start and end lines, which carry the computer's date.
std::string LogEvents(const std::string& path) {
  std::istringstream in(testing::ReadFile(path));
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Begin programma.") != std::string::npos || line.find("Einde programma.") != std::string::npos) {
      continue;
    }
    out += line;
    out += '\n';
  }
  return out;
}

struct Snapshot {
  long pass;
  std::string state;
  std::string log;
};

// Plays the session into a fresh Sim and calls check every `every` passes
// (0: never) and once at the end.
template <typename Check>
void Play(std::uint64_t seed, bool forcedOpen, std::size_t commands, Check check, long every = kEvery) {
  HeadlessPlatform io(seed);
  io.SetFallbackAnswer(true);
  auto sim = std::make_unique<Sim>(io, testing::TempPath("ZOLMER.LOG"));
  sim->st.GuardsForcedOpen = forcedOpen;
  StartUp(*sim);
  long passes = 0;
  const auto take = [&] { check(Snapshot{passes, StateJson(*sim), LogEvents(sim->logPath)}); };
  const Script session = RandomSession(seed, commands, sim->st);
  ScriptRunner runner(*sim, io, session, [&] {
    ++passes;
    if (every > 0 && passes % every == 0) take();
  });
  for (const ScriptCommand& c : session.commands) {
    if (!PlaySessionCommand(runner, io, c)) break;
  }
  take();
  io.CloseFile();
  unlink(sim->logPath.c_str());
}

class GuardEquivalence : public ::testing::TestWithParam<int> {};

TEST_P(GuardEquivalence, ARandomSessionGivesTheSameLogAndStateWithEveryGuardOpen) {
  const auto seed = static_cast<std::uint64_t>(GetParam());
  std::vector<Snapshot> open;
  Play(seed, true, kCommands, [&](Snapshot s) { open.push_back(std::move(s)); });

  std::size_t k = 0;
  bool same = true;
  Play(seed, false, kCommands, [&](const Snapshot& s) {
    if (!same) return;
    if (k >= open.size()) {
      ADD_FAILURE() << "the guarded run went on past pass " << open.back().pass;
      same = false;
      return;
    }
    const Snapshot& o = open[k++];
    EXPECT_EQ(s.pass, o.pass);
    EXPECT_EQ(s.log, o.log) << "log differs by pass " << s.pass;
    EXPECT_EQ(s.state, o.state) << "state differs at pass " << s.pass;
    same = s.pass == o.pass && s.log == o.log && s.state == o.state;
  });
  EXPECT_EQ(k, open.size()) << "the guarded run ended early";
}

// One test per seed, so they run side by side.
INSTANTIATE_TEST_SUITE_P(Seeds, GuardEquivalence, ::testing::Range(1, kSeeds + 1));

// The sessions reach what the guards guard: routes set, signals clearing,
// trains running over them and plan lines carried out; half of them are
// looked at, to keep this quick.
TEST(GuardEquivalenceSessions, ReachRoutesSignalsTrainsAndPlanLines) {
  std::map<std::string, int> seedsReaching;
  for (int seed = 1; seed <= kSeeds / 2; ++seed) {
    std::string log;
    Play(
        static_cast<std::uint64_t>(seed), false, kCommands, [&](const Snapshot& s) { log = s.log; }, 0);
    for (const char* text : {"ingesteld van ", "kwam uit de stand stop.", " ging van spoor ", "PROCPLN: trein "}) {
      if (log.find(text) != std::string::npos) ++seedsReaching[text];
    }
  }
  for (const char* text : {"ingesteld van ", "kwam uit de stand stop.", " ging van spoor ", "PROCPLN: trein "}) {
    EXPECT_GE(seedsReaching[text], 3) << text;
  }
}

}  // namespace
}  // namespace zolmer
