#include "model/next_due.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "soak/random_session.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

TEST(NextDueClock, IsThePassAfterTheEarliestDueTimeOrTheNextPassWhenWorkWaits) {
  TestSim t;
  Station& st = t.st();
  t.Passes(2000);
  while (NextDueClock(*t.sim) < t.io->Clock() + 4) t.Passes(1);
  const Millis now = t.io->Clock();
  EXPECT_LE(NextDueClock(*t.sim), std::min(st.BlinkDue, st.NextSecondDue) + 1);

  // A table written is looked at by the layout steps in the next pass; after
  // that only its due time wakes.
  st.SwitchLockUntil.Set(5, now + 3);
  EXPECT_EQ(NextDueClock(*t.sim), now + 1);
  t.Passes(1);
  EXPECT_EQ(NextDueClock(*t.sim), now + 4);
  // A time the clock jumped past (a tone within a pass) is acted on next pass.
  st.SectionLeaveDue.Set(7, now - 10);
  EXPECT_EQ(NextDueClock(*t.sim), now + 2);
  st.SectionLeaveDue.Set(7, 0);
  SweepDue(st, st.SectionLeaveDue, now + 1, [](int) {});  // makes the bound exact again
  t.Passes(1);
  EXPECT_EQ(NextDueClock(*t.sim), now + 4);

  st.RouteRequestReady = 1;
  st.RouteMode = 1;
  EXPECT_EQ(NextDueClock(*t.sim), t.io->Clock() + 1);
}

// Work a step finds in the next pass wakes that pass, whatever the screen did.
TEST(NextDueClock, EachWaitingRequestWakesTheNextPass) {
  const std::pair<const char*, void (*)(Station&)> requests[] = {
      {"route request",
       [](Station& st) {
         st.RouteRequestReady = 1;
         st.RouteMode = 1;
       }},
      {"repair asked", [](Station& st) { st.RepairState = 1; }},
      {"notice", [](Station& st) { st.NoticeMode = 1; }},
      {"message", [](Station& st) { st.MessageKind = 1; }},
      {"edit dialog", [](Station& st) { st.EditDialogRequest = 1; }},
      {"call announced", [](Station& st) { st.CommState = 1; }},
  };
  for (const auto& [what, set] : requests) {
    TestSim t;
    t.Passes(2000);
    while (NextDueClock(*t.sim) < t.io->Clock() + 4) t.Passes(1);
    set(t.st());
    EXPECT_EQ(NextDueClock(*t.sim), t.io->Clock() + 1) << what;
  }
}

// What the window relies on to sleep: once a pass has left the screen as it
// was, no pass before NextDueClock changes the screen or the log unless input
// comes, from any state a session reaches.
TEST(NextDueClock, NoPassBeforeItChangesTheScreenOrTheLog) {
  for (const std::uint64_t seed : {3ULL, 4ULL, 9ULL}) {
    SCOPED_TRACE(seed);
    TestSim t(true, seed);
    t.io->SetFallbackAnswer(true);
    int quiet = 0;
    const Script session = RandomSession(seed, 300, t.st());
    ScriptRunner runner(*t.sim, *t.io, session);
    for (const ScriptCommand& c : session.commands) {
      if (!PlaySessionCommand(runner, *t.io, c)) break;
      // The window looks again at the next pass while the screen changes.
      for (int n = 0; n < 100; ++n) {
        const auto pixels = t.io->screen.Pixels();
        const auto palette = t.io->screen.Palette();
        RunPass(*t.sim);
        if (t.io->screen.Pixels() == pixels && t.io->screen.Palette() == palette) break;
      }
      const Millis next = NextDueClock(*t.sim);
      if (next <= t.io->Clock() + 1) continue;
      const auto pixels = t.io->screen.Pixels();
      const auto palette = t.io->screen.Palette();
      const std::string log = t.Log();
      while (t.io->Clock() < next - 1) RunPass(*t.sim);
      ASSERT_EQ(t.io->screen.Pixels(), pixels) << ScriptLine(session, c);
      ASSERT_EQ(t.io->screen.Palette(), palette) << ScriptLine(session, c);
      ASSERT_EQ(t.Log(), log) << ScriptLine(session, c);
      ++quiet;
    }
    EXPECT_GT(quiet, 50);
  }
}

}  // namespace
}  // namespace zolmer
