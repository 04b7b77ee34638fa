/*
 * Checks the platform's clock, random numbers, message box answers and restart against fixed
 * values, with no window. Simulated time moves only by what a test asks for, so exact milliseconds
 * can be compared. Each test builds its own platform, so none depends on another's clock, seed or
 * queue.
 */
#include <gtest/gtest.h>

#include "frontends/headless/headless_platform.h"
#include "support/recording_platform.h"

namespace zolmer {
namespace {

TEST(Platform, TonesAndWaitsMoveTheClockByTheirLength) {
  testing::RecordingPlatform io;
  const Millis start = io.Clock();
  EXPECT_EQ(start, 12LL * 3600 * 1000);
  io.Tone(4000, 1);
  EXPECT_EQ(io.Clock(), start + 55);
  io.Tone(19, 10);  // below 20 Hz: no tone and no wait
  EXPECT_EQ(io.Clock(), start + 55);
  // The expected times fit 18.2 ticks a second, rounded to the millisecond: 364 ticks give 20000,
  // 18 give 989, and the single tick above gave 55.
  io.WaitTicks(364);
  EXPECT_EQ(io.Clock(), start + 55 + 20000);
  io.WaitTicks(0);
  EXPECT_EQ(io.Clock(), start + 55 + 20000);
  EXPECT_EQ(io.TonesPlayed(), 1);
  EXPECT_EQ(TicksToMillis(18), 989);
}

TEST(Platform, RandomIsSeededAndInRange) {
  HeadlessPlatform a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Random(10000);
    EXPECT_EQ(x, b.Random(10000));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 10000);
    // Once one draw has differed, c is drawn no more; a and b are both drawn in every round, which
    // keeps them in step.
    differs = differs || x != c.Random(10000);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Random(1), 0);
}

TEST(Platform, MessageBoxTakesQueuedAnswersAndTheirTime) {
  HeadlessPlatform io;
  io.QueueAnswer(2, 1500);
  const Millis start = io.Clock();
  EXPECT_EQ(io.MessageBox(3, "?", 1, "Ja|Nee"), 2);
  EXPECT_EQ(io.Clock(), start + 1500);
  EXPECT_FALSE(io.Unanswered());
  // The one queued answer is used up, so this box gets 0 and marks the run as unanswered.
  EXPECT_EQ(io.MessageBox(3, "?", 1, "Ja|Nee"), 0);
  EXPECT_TRUE(io.Unanswered());
}

// A rewind starts the run over on the same platform: the run's screen goes,
// the colours the player chose for the window stay.
TEST(Platform, ARestartClearsTheScreenButKeepsTheChosenColours) {
  HeadlessPlatform io(3);
  const Rgb seenAs = {1, 2, 3};
  io.screen.SetRecolouring({{Screen().Palette()[4], seenAs}});
  io.screen.SetColour(15, 0);
  io.screen.Plot(5, 5);
  io.AdvanceClock(5000);
  io.Restart(kHeadlessStartClock, 3);
  EXPECT_EQ(io.screen.Pixel(5, 5), Screen().Pixel(5, 5));
  EXPECT_EQ(io.screen.Shown(4), seenAs);
  EXPECT_EQ(io.Clock(), kHeadlessStartClock);
}

}  // namespace
}  // namespace zolmer
