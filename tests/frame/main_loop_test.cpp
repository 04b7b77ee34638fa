#include "frame/main_loop.h"

#include <gtest/gtest.h>

#include "frame/dispatch.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

TEST(StartUp, FiveTrainsStandInTheStation) {
  TestSim t;
  const Station& st = t.st();
  struct Train {
    int section, number, occupancy, length, speed;
  };
  const Train trains[] = {{18, 802056, 3, 6, 140},
                          {17, 17751, 3, 2, 140},
                          {16, 802854, 3, 4, 140},
                          {36, 6255, 1, 6, 130},
                          {42, 85563, 1, 2, 120}};
  int holding = 0;
  for (int s = 1; s <= kSectionCount; ++s) holding += st.SectionTrainNumber[s] != 0 ? 1 : 0;
  EXPECT_EQ(holding, 5);
  for (const Train& train : trains) {
    SCOPED_TRACE(train.section);
    EXPECT_EQ(st.SectionTrainNumber[train.section], train.number);
    EXPECT_EQ(st.SectionOccupancy[train.section], train.occupancy);
    EXPECT_EQ(st.SectionTrainLength[train.section], train.length);
    EXPECT_EQ(st.SectionTrainSpeed[train.section], train.speed);
  }
  EXPECT_EQ(st.SimTime, 1500);
  EXPECT_EQ(st.ActiveTab, 6);
  EXPECT_EQ(st.SectionCount, 48);
  EXPECT_EQ(st.SignalCount, 65);
  EXPECT_EQ(st.SwitchCount, 82);
  EXPECT_EQ(st.AutoReturnTime, t.io->Clock() + 15000);
}

TEST(StartUp, IndexZeroStaysEmpty) {
  TestSim t;
  t.Passes(100);
  const Station& st = t.st();
#define ZOLMER_EXPECT_ZERO(type, name, ...) EXPECT_EQ(st.name[0], type{}) << #name;
  ZOLMER_SECTION_FIELDS(ZOLMER_EXPECT_ZERO)
  ZOLMER_SIGNAL_FIELDS(ZOLMER_EXPECT_ZERO)
  ZOLMER_SWITCH_FIELDS(ZOLMER_EXPECT_ZERO)
  ZOLMER_BUTTON_FIELDS(ZOLMER_EXPECT_ZERO)
  ZOLMER_PLAN_FIELDS(ZOLMER_EXPECT_ZERO)
#undef ZOLMER_EXPECT_ZERO
}

TEST(MainLoop, EveryPassMovesTheClockOneMillisecond) {
  TestSim t;
  t.Passes(1);  // the arrivals due at start ring their bells, and the first clock tick resets the count
  const Millis before = t.io->Clock();
  t.Passes(250);
  EXPECT_EQ(t.io->Clock(), before + 250);
  EXPECT_EQ(t.st().PassCount, 250);
}

TEST(MainLoop, MousePressIsServedOnceAndBothButtonsServeNothing) {
  TestSim t;
  Station& st = t.st();
  struct Step {
    int buttons;
    int latchAfter;
  };
  // A press latches at its first pass and stays latched while held; both
  // buttons held latch nothing; letting one go serves the other at once.
  const Step steps[] = {{1, 255}, {1, 255}, {0, 0}, {3, 0}, {3, 0}, {2, 255}, {3, 255}, {0, 0}, {2, 255}};
  for (const Step& step : steps) {
    t.io->SetMouse(100, 100, step.buttons);
    t.Passes(1);
    EXPECT_EQ(st.MouseLatch, step.latchAfter) << "buttons " << step.buttons;
  }
}

TEST(QuitConfirmation, JaEndsTheProgramWithACompleteLog) {
  TestSim t;
  t.io->QueueKey(ScanKey(kScanEnd));
  t.io->QueueAnswer(1);
  t.Passes(5);
  EXPECT_TRUE(t.io->ExitRequested());
  EXPECT_EQ(t.io->ExitCode(), 0);
  EXPECT_EQ(t.Log().find("Einde programma"), std::string::npos) << "the end line waits for the shutdown";
  EXPECT_EQ(Shutdown(*t.sim, t.io->ExitCode()), 0);
  EXPECT_EQ(t.io->LastBoxText(), "Wilt U het programma echt stoppen?");
  EXPECT_EQ(t.io->lastBoxButtons, "Ja|Nee");
  EXPECT_EQ(t.io->lastBoxIcon, 3);
  const std::string log = t.Log();
  EXPECT_NE(log.find(" Einde programma.\r\n\r\n\r\n\r\n\r\n\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.size() - log.rfind(" Einde programma."), std::string(" Einde programma.").size() + 12);
}

TEST(QuitConfirmation, NeeLeavesEverythingRunning) {
  TestSim t;
  t.io->QueueKey(ScanKey(kScanEnd));
  t.io->QueueAnswer(2);
  t.Passes(5);
  EXPECT_FALSE(t.io->ExitRequested());
  EXPECT_EQ(t.io->boxesShown, 1);
  EXPECT_TRUE(t.io->FileOpen());
  EXPECT_EQ(t.Log().find("Einde programma"), std::string::npos);
  const Millis before = t.io->Clock();
  t.Passes(5);
  EXPECT_EQ(t.io->Clock(), before + 5);
}

// Both drivers end through Shutdown: a log write that failed during the run
// or in the end line turns a clean end into status 1, and is reported.
TEST(Shutdown, AFailedLogWriteEndsWithStatusOne) {
  struct Case {
    bool quit;
    int status;
    int expected;
  };
  const Case cases[] = {{true, 0, 1}, {false, 0, 1}, {false, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quit);
    TestSim t;
    t.io->logWritesLeft = 0;
    ::testing::internal::CaptureStderr();
    // With a quit the end line is the write that fails, without one the
    // notice of the "/" key.
    if (c.quit) {
      t.io->QueueKey(ScanKey(kScanEnd));
      t.io->QueueAnswer(1);
    } else {
      t.io->QueueKey("/");
    }
    t.Passes(5);
    EXPECT_EQ(Shutdown(*t.sim, c.status), c.expected);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "zolmer: writing the log failed: No space left on device\n");
    EXPECT_FALSE(t.io->FileOpen());
    EXPECT_EQ(t.Log().find("Einde programma"), std::string::npos);
  }
}

TEST(Shutdown, ACleanLogKeepsTheStatus) {
  for (const int status : {0, 2}) {
    TestSim t;
    t.io->QueueKey(ScanKey(kScanEnd));
    t.io->QueueAnswer(1);
    t.Passes(2);
    EXPECT_EQ(Shutdown(*t.sim, status), status);
    EXPECT_NE(t.Log().find(" Einde programma.\r\n"), std::string::npos);
  }
}

TEST(Dispatch, KeyCodes) {
  EXPECT_EQ(KeyCode(ScanKey(kScanF1)), 256 * 59);
  EXPECT_EQ(KeyCode(ScanKey(kScanEnd)), 256 * 79);
  EXPECT_EQ(KeyCode("k"), 'k');
  EXPECT_EQ(KeyCode(""), 0);
}

}  // namespace
}  // namespace zolmer
