#include "soak/random_session.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

std::vector<std::string> Described(const std::vector<SessionCommand>& session) {
  std::vector<std::string> out;
  for (const SessionCommand& c : session) out.push_back(DescribeCommand(c));
  return out;
}

bool IsHandKey(const SessionCommand& c) {
  return c.op == SessionOp::Key && (c.key == "a" || c.key == "s" || c.key == "d" || c.key == "f");
}

TEST(RandomSession, ASeedGivesOneSequenceAndTheHandKeysOnlyWhenAsked) {
  const auto a = RandomSession(7, 5000);
  EXPECT_EQ(a.size(), 5000U);
  EXPECT_EQ(Described(a), Described(RandomSession(7, 5000)));
  EXPECT_NE(Described(a), Described(RandomSession(8, 5000)));
  // A shorter session is the start of the longer one.
  const auto all = Described(a);
  EXPECT_EQ(Described(RandomSession(7, 300)), std::vector<std::string>(all.begin(), all.begin() + 300));

  std::set<SessionOp> ops;
  for (const SessionCommand& c : a) {
    ops.insert(c.op);
    EXPECT_FALSE(IsHandKey(c)) << DescribeCommand(c);
  }
  EXPECT_EQ(ops.size(), 6U);
  int hand = 0;
  for (const SessionCommand& c : RandomSession(7, 5000, {.handThrows = true})) hand += IsHandKey(c) ? 1 : 0;
  EXPECT_GT(hand, 0);
}

// Drives a session into a fresh Sim; returns the log without the start and
// end lines, which carry the computer's date.
std::string PlayedLog(std::uint64_t seed, std::size_t count, int& setRoutes, int& proceeds) {
  TestSim t(false, seed);
  t.io->SetFallbackAnswer(true);
  StartUp(*t.sim);
  setRoutes = 0;
  proceeds = 0;
  int wasSet = 0;
  for (const SessionCommand& c : RandomSession(seed, count)) {
    const bool more = ApplyCommand(*t.sim, *t.io, c, [&] {
      int set = 0;
      for (int g = 0; g <= kSignalCount; ++g) {
        set += t.st().SignalRouteState[g] == 1 ? 1 : 0;
        proceeds += t.st().SignalAspect[g];
      }
      setRoutes += set > wasSet ? set - wasSet : 0;
      wasSet = set;
    });
    if (!more) break;
  }
  t.io->CloseFile();
  std::istringstream in(t.Log());
  std::string out;
  for (std::string line; std::getline(in, line);) {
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
  EXPECT_GT(proceeds, 1000);
  EXPECT_NE(log.find("RIJWEG : ingesteld van"), std::string::npos);
}

TEST(RandomSession, AnUnansweredBoxTakesItsLastButtonWhenAsked) {
  TestSim t;
  t.io->SetFallbackAnswer(true);
  EXPECT_EQ(t.io->MessageBox(3, "Wilt U het programma echt stoppen?", 1, "Ja|Nee"), 2);
  EXPECT_EQ(t.io->MessageBox(1, "x", 1, "OK"), 1);
  EXPECT_FALSE(t.io->Unanswered());
  t.io->QueueAnswer(1);
  EXPECT_EQ(t.io->AnswersWaiting(), 1U);
  EXPECT_EQ(t.io->MessageBox(3, "Wilt U het programma echt stoppen?", 1, "Ja|Nee"), 1);
}

}  // namespace
}  // namespace zolmer
