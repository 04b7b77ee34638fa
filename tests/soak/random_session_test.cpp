/*
 * Checks the generator of random operator sessions, first as data and then in play. The same seed
 * must give the same commands, and their text must parse back to them. PlayedLog then runs a
 * session in a new simulator and returns its log, so that two runs can be compared and shown to
 * have done real work. The last test pins down how message boxes are answered, which those runs
 * depend on.
 */
#include "soak/random_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

// Sessions are compared as text; the round trip test below shows that a line carries the whole
// command.
std::vector<std::string> Lines(const Script& session) {
  std::vector<std::string> out;
  for (const ScriptCommand& c : session.commands) out.push_back(ScriptLine(session, c));
  return out;
}

bool IsHandKey(const Script& session, const ScriptCommand& c) {
  if (c.op != ScriptOp::Key) return false;
  const std::string& key = session.Text(c);
  return key == "a" || key == "s" || key == "d" || key == "f";
}

TEST(RandomSession, ASeedGivesOneSequenceAndTheHandKeysOnlyWhenAsked) {
  TestSim t;
  // Every call gets the same station and no pass runs in between, so only the seed, the count and
  // the options differ.
  const Script a = RandomSession(7, 5000, t.st());
  EXPECT_EQ(a.commands.size(), 5000U);
  EXPECT_EQ(Lines(a), Lines(RandomSession(7, 5000, t.st())));
  EXPECT_NE(Lines(a), Lines(RandomSession(8, 5000, t.st())));
  // A shorter session is the start of the longer one.
  const auto all = Lines(a);
  EXPECT_EQ(Lines(RandomSession(7, 300, t.st())), std::vector<std::string>(all.begin(), all.begin() + 300));

  std::set<ScriptOp> ops;
  for (const ScriptCommand& c : a.commands) {
    ops.insert(c.op);
    EXPECT_FALSE(IsHandKey(a, c)) << ScriptLine(a, c);
  }
  // Every operator action a script has; pictures, dumps, checkpoints and
  // until are no operator's.
  EXPECT_EQ(ops, (std::set<ScriptOp>{ScriptOp::Wait, ScriptOp::Key, ScriptOp::Click, ScriptOp::RightClick,
                                     ScriptOp::Both, ScriptOp::Hold, ScriptOp::Release, ScriptOp::Section,
                                     ScriptOp::Signal, ScriptOp::Answer}));
  // Which keys come up is left to chance, so the test asks for at least one hand key and no exact
  // number.
  int hand = 0;
  const Script withHands = RandomSession(7, 5000, t.st(), {.handThrows = true});
  for (const ScriptCommand& c : withHands.commands) hand += IsHandKey(withHands, c) ? 1 : 0;
  EXPECT_GT(hand, 0);
}

// A session is a script: its lines parse back to the same commands.
TEST(RandomSession, ItsLinesParseBackToItsCommands) {
  TestSim t;
  // Hand keys are switched on so that they go through the round trip too.
  const Script session = RandomSession(5, 3000, t.st(), {.handThrows = true});
  std::string text;
  for (const std::string& line : Lines(session)) text += line + '\n';
  std::string err;
  const std::optional<Script> parsed = ParseScript("session", text, err);
  ASSERT_TRUE(parsed) << err;
  ASSERT_EQ(parsed->commands.size(), session.commands.size());
  for (std::size_t i = 0; i < session.commands.size(); ++i) {
    const ScriptCommand& c = session.commands[i];
    const ScriptCommand& p = parsed->commands[i];
    // Each text is asked of the script that owns the command.
    EXPECT_TRUE(c.op == p.op && c.a == p.a && c.b == p.b && c.c == p.c && session.Text(c) == parsed->Text(p))
        << "line " << i + 1 << ": " << ScriptLine(session, c) << " parsed as " << ScriptLine(*parsed, p);
  }
}

// Plays a session into a fresh Sim as the soak does; returns the log without the start and end lines, which carry the
// computer's date.
std::string PlayedLog(std::uint64_t seed, std::size_t count, int& setRoutes, int& proceeds) {
  TestSim t(false, seed);
  t.io->SetFallbackAnswer(true);
  StartUp(*t.sim);
  setRoutes = 0;
  proceeds = 0;
  int wasSet = 0;
  const Script session = RandomSession(seed, count, t.st());
  // Only a rise in the number of set routes is counted: from 2 to 5 adds 3, from 5 to 4 adds
  // nothing. One route ending in the pass that sets another goes unseen, so setRoutes is a lower
  // bound. proceeds adds up aspects over all passes, so a signal at 1 for 50 passes adds 50.
  const auto afterPass = [&] {
    int set = 0;
    for (int g = 0; g <= kSignalCount; ++g) {
      set += t.st().SignalRouteState[g] == 1 ? 1 : 0;
      proceeds += t.st().SignalAspect[g];
    }
    setRoutes += set > wasSet ? set - wasSet : 0;
    wasSet = set;
  };
  ScriptRunner runner(*t.sim, *t.io, session, afterPass);
  for (const ScriptCommand& c : session.commands) {
    if (!PlaySessionCommand(runner, *t.io, c)) break;
  }
  // The log is closed before it is read back.
  t.io->CloseFile();
  std::istringstream in(t.Log());
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // A date such as 23.12.2026 has a dot at index 2, where a time such as 15:00:01 has a colon.
    // The length is tested first, so short and empty lines are kept and never indexed.
    if (line.size() < 3 || line[2] != '.') out += line + '\n';
  }
  return out;
}

TEST(RandomSession, PlaysTheSameWayTwiceAndWorksTheInterlocking) {
  int routes = 0, proceeds = 0, routes2 = 0, proceeds2 = 0;
  const std::string log = PlayedLog(3, 2000, routes, proceeds);
  EXPECT_EQ(log, PlayedLog(3, 2000, routes2, proceeds2));
  // Not an idle run: routes are set and signals clear.
  EXPECT_GT(routes, 20);
  // This counts signals times passes, not separate signals.
  EXPECT_GT(proceeds, 1000);
  EXPECT_NE(log.find("RIJWEG : ingesteld van"), std::string::npos);
}

TEST(RandomSession, AnUnansweredBoxTakesItsLastButtonWhenAsked) {
  TestSim t;
  t.io->SetFallbackAnswer(true);
  // The default button is 1, yet the answer is 2: the fallback takes the last button, counted from
  // 1.
  EXPECT_EQ(t.io->MessageBox(3, "Wilt U het programma echt stoppen?", 1, "Ja|Nee"), 2);
  EXPECT_EQ(t.io->MessageBox(1, "x", 1, "OK"), 1);
  EXPECT_FALSE(t.io->Unanswered());
  // A queued answer goes before the fallback, so the same box now returns 1.
  t.io->QueueAnswer(1);
  EXPECT_EQ(t.io->AnswersWaiting(), 1U);
  EXPECT_EQ(t.io->MessageBox(3, "Wilt U het programma echt stoppen?", 1, "Ja|Nee"), 1);
}

}  // namespace
}  // namespace zolmer
