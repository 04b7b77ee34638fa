// Skipping quiet passes: how far a skip goes and what stops it. That a skip
// leaves everything as running the passes would is shown by the scenarios and
// the guard equivalence sessions, run skipping, pass by pass and checked.
#include "frame/skip.h"

#include <gtest/gtest.h>

#include "model/next_due.h"
#include "model/state_dump.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

// A station a few seconds in, with nothing to do before its next due time.
void Settle(TestSim& t) {
  t.Passes(3000);
  while (NextDueClock(*t.sim) < t.io->Clock() + 4) t.Passes(1);
}

TEST(SkipQuietPasses, GoesToThePassBeforeTheNextDueOneOrToTheLimit) {
  TestSim t;
  t.st().CommState = 3;  // a call delivered: no chance is drawn
  Settle(t);
  const Millis now = t.io->Clock();
  const Millis due = NextDueClock(*t.sim);
  const std::uint32_t passes = t.st().PassCount;
  EXPECT_EQ(SkipQuietPasses(*t.sim, now + 2), 2);
  EXPECT_EQ(t.io->Clock(), now + 2);
  EXPECT_EQ(t.st().PassCount, passes + 2);
  EXPECT_EQ(SkipQuietPasses(*t.sim, kNothingDue), due - 1 - (now + 2));
  EXPECT_EQ(t.io->Clock(), due - 1);
  EXPECT_EQ(SkipQuietPasses(*t.sim, kNothingDue), 0) << "the next pass acts";
}

// While no call is scheduled every pass draws its chance; a skip stops before
// the pass whose draw schedules one, and that pass then draws the same value.
TEST(SkipQuietPasses, StopsBeforeThePassThatSchedulesACall) {
  TestSim skipping;
  TestSim running;
  for (TestSim* t : {&skipping, &running}) {
    Station& st = t->st();
    st.CommState = 0;
    st.CommDue = 0;
    st.CommIndex = 0;
  }
  while (skipping.st().CommDue == 0) {
    if (SkipQuietPasses(*skipping.sim, kNothingDue) == 0) skipping.Passes(1);
  }
  while (running.st().CommDue == 0) running.Passes(1);
  EXPECT_EQ(skipping.st().CommDue, running.st().CommDue);
  EXPECT_EQ(skipping.io->Clock(), running.io->Clock());
  EXPECT_EQ(skipping.io->RandomDraws(), running.io->RandomDraws());
  EXPECT_EQ(StateJson(*skipping.sim), StateJson(*running.sim));
}

TEST(SkipQuietPasses, SkipsNothingWhileAButtonIsHeldOrTheGuardsAreOpenOrItIsOff) {
  const struct {
    const char* what;
    void (*set)(TestSim&);
  } cases[] = {
      {"mouse button held", [](TestSim& t) { t.io->SetMouse(100, 100, 1); }},
      {"guards forced open", [](TestSim& t) { t.st().GuardsForcedOpen = true; }},
      {"skipping off", [](TestSim& t) { t.sim->skip = SkipMode::kOff; }},
  };
  for (const auto& c : cases) {
    TestSim t;
    Settle(t);
    c.set(t);
    EXPECT_EQ(SkipQuietPasses(*t.sim, kNothingDue), 0) << c.what;
  }
}

}  // namespace
}  // namespace zolmer
