/*
 * Checks the text and time stamps of the event log and what start-up does with the log file.
 * Events are written through LogEvent with a stamp from the simulated clock, and the tests compare
 * the text read back from the file. Where the state of the file before the run matters, the
 * simulation is made without starting it, the path is prepared, and StartUp is called afterwards.
 */
#include "model/event_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/dispatch.h"
#include "frame/sim_clock.h"
#include "support/shape.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::ReadFile;
using testing::TempPath;
using testing::TestSim;

TEST(EventLog, StampsAndPrefixes) {
  TestSim t;
  Station& st = t.st();
  // The time is hours times 100 plus minutes: 1507 with 5 seconds is stamped 15:07:05.
  st.SimTime = 1507;
  st.SimSeconds = 5;
  LogEvent(*t.sim, kLogRoute, "gevraagd van 30 naar 9");
  st.SimSeconds = 42;
  // A caller that sets only the text logs a plain message: the kind went back to 0.
  EXPECT_EQ(st.LogKind, 0);
  EXPECT_EQ(st.LogText, "");
  st.LogText = "hallo";
  LogEvent(*t.sim);
  const std::string log = t.Log();
  EXPECT_NE(log.find("\r\n15:07:05; RIJWEG : gevraagd van 30 naar 9\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n15:07:42; Bericht: hallo\r\n"), std::string::npos) << log;

  TestSim early;
  // 930 has to come out as 09:30:00, with the leading zero.
  early.st().SimTime = 930;
  LogEvent(*early.sim, kLogPlan, "vroeg");
  EXPECT_NE(early.Log().find("\r\n09:30:00; PROCPLN: vroeg\r\n"), std::string::npos) << early.Log();
}

// The "." and "]" keys leave seconds above 59 or a minute of 60 for the next
// tick to carry; the stamp carries them at once and never goes back after the
// tick has dropped the extra seconds.
TEST(EventLog, StampsCarryTheHandAdvancedClockAndNeverGoBack) {
  TestSim t;
  Station& st = t.st();
  st.SimTime = 1500;
  st.SimSeconds = 55;
  // Adds ten seconds without a carry, 55 + 10 = 65; the stamp turns 15:00:65 into 15:01:05.
  DispatchKey(*t.sim, ".");
  ASSERT_EQ(st.SimSeconds, 65);
  LogEvent(*t.sim, kLogMessage, "na de punt");
  // The tick carries the minute but sets the seconds to 0, so the clock now reads 15:01:00,
  // earlier than the last stamp. The next event therefore repeats 15:01:05.
  ClockTick(*t.sim);
  ASSERT_EQ(st.SimTime, 1501);
  ASSERT_EQ(st.SimSeconds, 0);
  LogEvent(*t.sim, kLogMessage, "na de tik");
  // Six ticks bring the clock to 15:01:06, past the last stamp, so stamps follow the clock again.
  for (int i = 0; i < 6; ++i) ClockTick(*t.sim);
  LogEvent(*t.sim, kLogMessage, "verder");
  st.SimTime = 1559;
  st.SimSeconds = 30;
  // Moves the minute from 59 to 60, which the stamp carries into the hour: 16:00:30.
  DispatchKey(*t.sim, "]");
  LogEvent(*t.sim, kLogMessage, "na het haakje");
  const std::string log = t.Log();
  EXPECT_NE(log.find("\r\n15:01:05; Bericht: na de punt\r\n15:01:05; Bericht: na de tik\r\n"
                     "15:01:06; Bericht: verder\r\n16:00:30; Bericht: na het haakje\r\n"),
            std::string::npos)
      << log;
}

TEST(EventLog, AllSixPrefixesAreEightSigns) {
  TestSim t;
  // An unpadded prefix would shift the text after it; each is filled up to eight characters, colon
  // included.
  for (int kind = 0; kind <= 5; ++kind) LogEvent(*t.sim, kind, "x");
  const std::string log = t.Log();
  for (const char* prefix : {"Bericht:", "FOUT   :", "RIJWEG :", "SEIN   :", "TREIN  :", "PROCPLN:"}) {
    EXPECT_NE(log.find(std::string("15:00:00; ") + prefix + " x\r\n"), std::string::npos) << prefix;
  }
}

TEST(EventLog, StartAndEndLines) {
  TestSim t;
  // Closing writes the end line and five empty lines, so it must come before the log is read.
  CloseLog(*t.sim);
  const std::string log = t.Log();
  EXPECT_TRUE(testing::FitsShape(log,
                                 "##.##.#### ##:##:## Begin programma.\r\n"
                                 "##.##.#### ##:##:## Einde programma.\r\n\r\n\r\n\r\n\r\n\r\n"))
      << log;
}

TEST(EventLog, ReplacesAnOldLog) {
  TestSim t(false);
  {
    // The inner block closes the stream, so the old text is in the file before start-up.
    std::ofstream old(t.sim->logPath, std::ios::binary);
    old << "old run\r\n";
  }
  StartUp(*t.sim);
  const std::string log = t.Log();
  EXPECT_EQ(log.find("old run"), std::string::npos);
  EXPECT_NE(log.find(" Begin programma.\r\n"), std::string::npos);
}

TEST(EventLog, DoesNotWriteThroughALink) {
  TestSim t(false);
  const std::string target = TempPath("target");
  {
    std::ofstream keep(target, std::ios::binary);
    keep << "keep me";
  }
  // The log path is now a link to the target, and start-up has to replace the link rather than
  // follow it.
  ASSERT_EQ(symlink(target.c_str(), t.sim->logPath.c_str()), 0);
  StartUp(*t.sim);
  EXPECT_FALSE(t.io->ExitRequested());
  EXPECT_EQ(ReadFile(target), "keep me");
  struct stat info {};
  // lstat describes the path itself; stat would follow a link and report a regular file even if
  // the link were still there.
  ASSERT_EQ(lstat(t.sim->logPath.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  unlink(target.c_str());
}

// The folder does not exist, so creating the log fails. The run must then ask to exit with a
// nonzero code and name both the path and the system's reason on stderr.
TEST(EventLog, UncreatableLogEndsTheRun) {
  auto io = std::make_unique<HeadlessPlatform>();
  Sim sim(*io, "/nonexistent-dir/ZOLMER.LOG");
  ::testing::internal::CaptureStderr();
  StartUp(sim);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(io->ExitRequested());
  EXPECT_NE(io->ExitCode(), 0);
  EXPECT_NE(err.find("/nonexistent-dir/ZOLMER.LOG"), std::string::npos) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
}

}  // namespace
}  // namespace zolmer
