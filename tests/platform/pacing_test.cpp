#include "frontends/shared/pacing.h"

#include <gtest/gtest.h>

#include <string>

namespace zolmer {
namespace {

using namespace std::chrono_literals;
using Time = Pacer::Time;

const Time kStart{std::chrono::hours(1)};
constexpr Millis kClock = 50'000'000;

TEST(Pacer, OwesTheClockSpeedTimesTheWallAndKnowsWhenAPassIsDue) {
  struct Case {
    double speed;
    Pacer::Duration wall;
    Millis owed;
  };
  for (const Case& c : {Case{1, 250ms, 250}, Case{100, 250ms, 25'000}, Case{1000, 7ms, 7'000}, Case{0.5, 3ms, 1}}) {
    SCOPED_TRACE(c.speed);
    Pacer p(c.speed, kStart, kClock);
    EXPECT_EQ(p.Owed(kStart, kClock), 0);
    EXPECT_EQ(p.Owed(kStart + c.wall, kClock), c.owed);
    // At the wall time given for a pass, it is owed, and not a moment before.
    const Time due = p.WallOf(kClock + 40);
    EXPECT_EQ(p.Owed(due, kClock), 40);
    EXPECT_EQ(p.Owed(due - p.WallLength(1) / 2, kClock), 39);
  }
}

TEST(Pacer, CatchesUpAWallSecondBeyondTheLongestSleepAtAnySpeedAndDropsMore) {
  for (const double speed : {1.0, 100.0, 1000.0}) {
    SCOPED_TRACE(speed);
    Pacer p(speed, kStart, kClock);
    // Most of a wall second behind: caught up, also at 1000 times.
    EXPECT_EQ(p.Owed(kStart + 900ms, kClock), static_cast<Millis>(speed * 900));
    // Far behind (a suspended machine): the clock runs on late from here.
    EXPECT_EQ(p.Owed(kStart + 60s, kClock), 1);
    EXPECT_EQ(p.Owed(kStart + 60s + 1s, kClock), static_cast<Millis>(speed * 1000));
  }
}

TEST(Pacer, AnswersInputAtOnceThenAtFrameRateAndSpacesOtherChangesByTheirCost) {
  Pacer p(1, kStart, kClock);
  Time t = kStart;
  EXPECT_TRUE(p.PresentDue(t));
  p.NotePresent(t, 5ms);  // a slow renderer: 5 ms a present, smoothed to 1.25
  p.NotePresent(t, 5ms);  // 2.19
  p.NotePresent(t, 5ms);  // 2.89: background presents 80 times that apart
  EXPECT_FALSE(p.PresentDue(t + 200ms));
  EXPECT_TRUE(p.PresentDue(t + 232ms));
  EXPECT_EQ(p.NextPresent(), t + 80 * 2890625ns);

  // Input: the next present goes out at once, whenever the last was.
  t += 10ms;
  p.NoteInput(t);
  EXPECT_TRUE(p.AnswerWaiting());
  EXPECT_TRUE(p.PresentDue(t));
  p.NotePresent(t, 5ms);
  EXPECT_FALSE(p.AnswerWaiting());
  // What follows from it is shown at frame rate for a while...
  EXPECT_FALSE(p.PresentDue(t + 15ms));
  EXPECT_TRUE(p.PresentDue(t + Pacer::kFrame));
  EXPECT_EQ(p.NextPresent(), t + Pacer::kFrame);
  // ...and then spaced again (by 80 times the cost, now 3.42 ms, at most 250 ms).
  EXPECT_FALSE(p.PresentDue(t + 240ms));
  EXPECT_TRUE(p.PresentDue(t + 250ms));
}

// F7 and F8 keep to the powers of two, so 1x is always reachable again.
TEST(SpeedKeys, StepAlongThePowersOfTwoAndStayAtTheEnds) {
  struct Case {
    double from;
    const char* keys;  // '-' F7, '+' F8
    double to;
  };
  for (const Case& c : {
           Case{1000, "----------", 1},  // the ten halvings that gave 0.976562
           Case{1, "++++++++++++", 1024},
           Case{1024, "+", 1024},
           Case{1000, "+", 1024},
           Case{1, "------", 0.125},
           Case{0.125, "-", 0.125},
           Case{0.1, "-", 0.1},  // a --speed below the slowest key speed is not sped up by F7
           Case{0.1, "+", 0.125},
           Case{0.1, "+---", 0.125},
           Case{0.125, "+++", 1},
           Case{3, "+", 4},
           Case{3, "-", 2},
           Case{50, "+", 64},
           Case{50, "--", 16},
           Case{0.3, "+++", 2},
       }) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.keys);
    double speed = c.from;
    for (const char* k = c.keys; *k != 0; ++k) speed = StepSpeed(speed, *k == '+');
    EXPECT_EQ(speed, c.to);
  }
}

}  // namespace
}  // namespace zolmer
