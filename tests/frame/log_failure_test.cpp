#include "frame/log_failure.h"

#include <gtest/gtest.h>

#include "frame/main_loop.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

TEST(LogFailure, TheWindowAsksOnceWhetherToStop) {
  for (const int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    TestSim t;
    OfferStopAfterLogFailure(*t.sim);
    EXPECT_EQ(t.io->boxesShown, 0);
    t.io->logWritesLeft = 0;
    t.io->QueueAnswer(answer);
    ::testing::internal::CaptureStderr();
    t.io->QueueKey("k");
    t.Passes(2000);
    OfferStopAfterLogFailure(*t.sim);
    OfferStopAfterLogFailure(*t.sim);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.io->boxesShown, 1);
    EXPECT_EQ(t.io->lastBoxButtons, "Ja|Nee");
    EXPECT_EQ(t.io->LastBoxText(), kLogFailureQuestion);
    EXPECT_EQ(t.io->ExitRequested(), answer == 1);
    EXPECT_EQ(Shutdown(*t.sim, t.io->ExitCode()), 1);
  }
}

}  // namespace
}  // namespace zolmer
