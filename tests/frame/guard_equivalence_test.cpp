// The guards that let a pass skip steps, and the skipping of quiet passes,
// must change nothing: random operator sessions run once with every guard
// forced open (every pass run) and once as usual, with quiet passes skipped,
// run one by one or run and compared, give the same log and the same state
// dump, byte for byte, every few thousand passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frame/main_loop.h"
#include "model/sim.h"
#include "model/state_dump.h"
#include "soak/random_session.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

constexpr int kSeeds = 24;
// A key, a hold or a release and the pass that reads it are two commands.
constexpr std::size_t kCommands = 520;
constexpr Millis kEvery = 2000;  // clock between comparisons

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
  Millis clock;
  std::string state;
  std::string log;
};

// Plays the session into a fresh Sim and calls check after the first pass in
// every `every` ms of the clock (0: never) and once at the end.
template <typename Check>
void Play(std::uint64_t seed, bool forcedOpen, SkipMode skip, std::size_t commands, Check check,
          Millis every = kEvery) {
  HeadlessPlatform io(seed);
  io.SetFallbackAnswer(true);
  auto sim = std::make_unique<Sim>(io, testing::TempPath("ZOLMER.LOG"));
  sim->st.GuardsForcedOpen = forcedOpen;
  sim->skip = skip;
  StartUp(*sim);
  const auto take = [&] { check(Snapshot{io.Clock(), StateJson(*sim), LogEvents(sim->logPath)}); };
  const Script session = RandomSession(seed, commands, sim->st);
  Millis stretch = io.Clock() / std::max<Millis>(every, 1);
  ScriptRunner runner(*sim, io, session, [&] {
    if (every == 0 || io.Clock() / every == stretch) return;
    stretch = io.Clock() / every;
    take();
  });
  if (every > 0) runner.SkipNotPast(every);
  for (const ScriptCommand& c : session.commands) {
    if (!PlaySessionCommand(runner, io, c)) break;
  }
  take();
  io.CloseFile();
  unlink(sim->logPath.c_str());
}

const char* ModeName(SkipMode mode) {
  return mode == SkipMode::kOn ? "Skipping" : mode == SkipMode::kOff ? "EveryPass" : "Checked";
}

class GuardEquivalence : public ::testing::TestWithParam<std::tuple<int, SkipMode>> {};

TEST_P(GuardEquivalence, ARandomSessionGivesTheSameLogAndStateWithEveryGuardOpen) {
  const auto seed = static_cast<std::uint64_t>(std::get<0>(GetParam()));
  const SkipMode skip = std::get<1>(GetParam());
  std::vector<Snapshot> open;
  Play(seed, true, SkipMode::kOff, kCommands, [&](Snapshot s) { open.push_back(std::move(s)); });
  ASSERT_GT(open.size(), 10U) << "compared along the way, not only at the end";

  std::size_t k = 0;
  bool same = true;
  Play(seed, false, skip, kCommands, [&](const Snapshot& s) {
    if (!same) return;
    if (k >= open.size()) {
      ADD_FAILURE() << "the guarded run went on past clock " << open.back().clock;
      same = false;
      return;
    }
    const Snapshot& o = open[k++];
    EXPECT_EQ(s.clock, o.clock);
    EXPECT_EQ(s.log, o.log) << "log differs by clock " << s.clock;
    EXPECT_EQ(s.state, o.state) << "state differs at clock " << s.clock;
    same = s.clock == o.clock && s.log == o.log && s.state == o.state;
  });
  EXPECT_EQ(k, open.size()) << "the guarded run ended early";
}

// One test per seed, so they run side by side.
INSTANTIATE_TEST_SUITE_P(Seeds, GuardEquivalence,
                         ::testing::Combine(::testing::Range(1, kSeeds + 1),
                                            ::testing::Values(SkipMode::kOn, SkipMode::kOff, SkipMode::kCheck)),
                         [](const ::testing::TestParamInfo<std::tuple<int, SkipMode>>& p) {
                           return std::string(ModeName(std::get<1>(p.param))) + "_" +
                                  std::to_string(std::get<0>(p.param));
                         });

// The sessions reach what the guards guard: routes set, signals clearing,
// trains running over them and plan lines carried out; half of them are
// looked at, to keep this quick.
TEST(GuardEquivalenceSessions, ReachRoutesSignalsTrainsAndPlanLines) {
  std::map<std::string, int> seedsReaching;
  for (int seed = 1; seed <= kSeeds / 2; ++seed) {
    std::string log;
    Play(
        static_cast<std::uint64_t>(seed), false, SkipMode::kOn, kCommands, [&](const Snapshot& s) { log = s.log; }, 0);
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
