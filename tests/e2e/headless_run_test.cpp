// The headless program end to end: a script in, status, log, PNG and dump out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;
using testing::Shell;

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("run"));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the binary in dir with the script text and extra arguments.
  Outcome Start(const std::string& script, const std::string& args = "") {
    std::ofstream(dir / "s.txt") << script;
    return Command("'" ZOLMER_BINARY "' --headless --script s.txt " + args);
  }

  // Runs a shell command in dir, with its output and exit status.
  Outcome Command(const std::string& command) { return Shell("cd '" + dir.string() + "' && " + command); }

  fs::path dir;
};

// Whether the dump's array "key" holds count integers and nothing else.
bool HoldsIntegers(const std::string& dump, const std::string& key, std::size_t count) {
  const std::string open = "\"" + key + "\": [";
  const std::size_t start = dump.find(open);
  const std::size_t end = dump.find(']', start);
  if (start == std::string::npos || end == std::string::npos) return false;
  std::size_t items = 0;
  for (std::size_t pos = start + open.size(); pos <= end; ++items) {
    const std::size_t stop = std::min(dump.find(", ", pos), end);
    const std::string item = dump.substr(pos, stop - pos);
    const std::size_t digits = item.rfind('-', 0) == 0 ? 1 : 0;
    if (item.size() == digits || item.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    pos = stop + 2;
  }
  return items == count;
}

TEST_F(HeadlessRun, ShotDumpAndLog) {
  const Outcome run = Start("# smoke\nwait 2000\n\nshot s.png\ndump d.json  # state\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string png = ReadFile((dir / "s.png").string());
  ASSERT_GT(png.size(), 8U);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::string dump = ReadFile((dir / "d.json").string());
  EXPECT_NE(dump.find("\"SectionTrainNumber\": [0, "), std::string::npos);
  EXPECT_NE(dump.find("\"SectionName\": [\"\", \"Ut\", \"Ut\", \"Est\""), std::string::npos);
  EXPECT_NE(dump.find("\"Clock\": 43202000"), std::string::npos);
  EXPECT_NE(dump.find("\"CompletedLines\": {\"PlanTrainNumber\": [0, 0, 0, 0, 0, 0, 0]"), std::string::npos);
  EXPECT_NE(dump.find("\"Palette\": [[0, 0, 0], "), std::string::npos);
  // 49 entries in a section table.
  EXPECT_TRUE(HoldsIntegers(dump, "SectionOccupancy", 49));
  // Without END and "Ja" the log has no end line.
  const std::string log = ReadFile((dir / "ZOLMER.LOG").string());
  EXPECT_NE(log.find(" Begin programma.\r\n"), std::string::npos);
  EXPECT_EQ(log.find("Einde programma"), std::string::npos);
}

TEST_F(HeadlessRun, QuitWithJaEndsTheRunAndTheLog) {
  const Outcome run = Start(testing::ScenarioScript("quit_with_ja"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(dir / "never.json"));
  const std::string log = ReadFile((dir / "ZOLMER.LOG").string());
  EXPECT_NE(log.find(" Einde programma.\r\n\r\n\r\n\r\n\r\n\r\n"), std::string::npos) << log;
}

// A log that cannot grow (a file size limit of 0 blocks) fails at its first
// write; the run goes on and ends with status 1 and the reason.
TEST_F(HeadlessRun, AFailedLogWriteEndsWithStatusOne) {
  std::ofstream(dir / "s.txt") << "key /\nwait 100\n";
  const Outcome run = Command("trap '' XFSZ; ulimit -f 0; '" ZOLMER_BINARY "' --headless --script s.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("zolmer: writing the log failed: File too large"), std::string::npos) << run.output;
  const Outcome clean = Start("key /\nwait 100\n");
  EXPECT_EQ(clean.status, 0) << clean.output;
}

TEST_F(HeadlessRun, ScriptErrorsNameFileAndLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 10\n\njump 3\n", "s.txt:3: unknown command 'jump'"},
      {"wait ten\n", "s.txt:1: bad milliseconds 'ten'"},
      {"click 640 10\n", "s.txt:1: bad x '640'"},
      {"key F12\n", "s.txt:1: unknown key 'F12'"},
      {"until 15:61\n", "s.txt:1: bad time '15:61'"},
      {"section 49\n", "s.txt:1: bad section row '49'"},
      {"hold middle 1 1\n", "s.txt:1: bad button 'middle'"},
      {"wait 5\nkey End\nwait 10\n",
       "s.txt:3: a message box (\"Wilt U het programma echt stoppen?\") opened with no answer queued"},
      {"shot /nonexistent-dir/x.png\n", "s.txt:1: cannot write the screenshot /nonexistent-dir/x.png"},
      // The header of a recording, and its checkpoints.
      {"key a\nwait 1\nseed 4\n", "s.txt:3: seed is only valid before the first pass"},
      {"seed 4\nseed 4\n", "s.txt:2: a second seed"},
      {"seed -4\n", "s.txt:1: bad seed '-4'"},
      {"start 15:00:00\n", "s.txt:1: bad clock '15:00:00' (expected HH:MM:SS.mmm)"},
      {"start 24:00:00.000\n", "s.txt:1: bad clock"},
      {"click 1 1\nstart 15:00:00.000\n", "s.txt:2: start is only valid before the first pass"},
      {"checkpoint 12ab\n", "s.txt:1: bad hash '12ab' (expected 16 hexadecimal digits)"},
      {"wait 100\n# here\ncheckpoint 0123456789abcdef\nwait 5\n", "s.txt:3: the state differs from the recording here"},
  };
  for (const Case& c : cases) {
    const Outcome run = Start(c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << "\n" << run.output;
  }
}

TEST_F(HeadlessRun, BadCommandLinesAndLogPaths) {
  EXPECT_EQ(Start("wait 1\n", "--seed x").status, 2);
  EXPECT_EQ(Start("wait 1\n", "--bogus").status, 2);
  const Outcome missing = Start("wait 1\n", "--log /nonexistent-dir/z.log");
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("cannot create the log /nonexistent-dir/z.log: No such file or directory"),
            std::string::npos)
      << missing.output;
  const Outcome elsewhere = Start("wait 1\n", "--log other.log");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.output;
  EXPECT_TRUE(fs::exists(dir / "other.log"));
}

// However quiet passes are got through, a run ends in the same state; a
// mode that is none of the three is refused before anything is written.
TEST_F(HeadlessRun, SkipModesGiveTheSameRunAndABadOneIsRefused) {
  const std::string script = "until 15:20\nkey F1\nsection 7\nsection 13\nwait 90000\ndump ";
  for (const std::string mode : {"off", "on", "check"}) {
    std::ofstream(dir / "s.txt") << script << mode << ".json\n";
    const Outcome run = Command("ZOLMER_SKIP=" + mode + " '" ZOLMER_BINARY "' --headless --script s.txt");
    EXPECT_EQ(run.status, 0) << mode << run.output;
  }
  EXPECT_EQ(ReadFile((dir / "on.json").string()), ReadFile((dir / "off.json").string()));
  EXPECT_EQ(ReadFile((dir / "check.json").string()), ReadFile((dir / "off.json").string()));
  fs::remove(dir / "ZOLMER.LOG");
  const Outcome bad = Command("ZOLMER_SKIP=fast '" ZOLMER_BINARY "' --headless --script s.txt");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("zolmer: ZOLMER_SKIP must be on, off or check, not 'fast'"), std::string::npos)
      << bad.output;
  EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
}

TEST_F(HeadlessRun, WindowWithoutADisplaySaysSo) {
  const Outcome run = Command("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZOLMER_BINARY "' --mute");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("zolmer: no display available"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
}

// The dynamic loader lists every library it maps, also those opened later by
// dlopen: a headless run, with a shot and a dump, maps no SDL library.
TEST_F(HeadlessRun, MapsNoSdlLibrary) {
  const Outcome run = Start("wait 1000\nshot s.png\ndump d.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const Outcome traced =
      Command("LD_DEBUG=files LD_DEBUG_OUTPUT=loader '" ZOLMER_BINARY "' --headless --script s.txt --log t.log");
  ASSERT_EQ(traced.status, 0) << traced.output;
  std::string loaded;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("loader", 0) == 0) loaded += ReadFile(entry.path().string());
  }
  ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "the loader traced nothing";
  EXPECT_EQ(loaded.find("SDL"), std::string::npos) << loaded;
}

// Without the window program beside it a copy still runs headless, and a
// window asked of it says what is missing.
TEST_F(HeadlessRun, WithoutTheWindowProgramOnlyHeadlessRuns) {
  fs::copy_file(ZOLMER_BINARY, dir / "zolmer");
  std::ofstream(dir / "s.txt") << "wait 10\n";
  const Outcome headless = Command("./zolmer --headless --script s.txt");
  EXPECT_EQ(headless.status, 0) << headless.output;
  const Outcome window = Command("./zolmer --mute");
  EXPECT_EQ(window.status, 1) << window.output;
  EXPECT_NE(window.output.find("zolmer: the window program "), std::string::npos) << window.output;
  EXPECT_NE(window.output.find("zolmer-window is missing; only --headless runs work without it\n"), std::string::npos)
      << window.output;
  EXPECT_EQ(std::count(window.output.begin(), window.output.end(), '\n'), 1) << window.output;
}

TEST_F(HeadlessRun, SameSeedSameRun) {
  ASSERT_EQ(Start("wait 3000\ndump a.json\n", "--seed 5").status, 0);
  ASSERT_EQ(Start("wait 3000\ndump b.json\n", "--seed 5").status, 0);
  EXPECT_EQ(ReadFile((dir / "a.json").string()), ReadFile((dir / "b.json").string()));
}

// A recording broken off in the middle of a line replays its whole lines.
TEST_F(HeadlessRun, ABrokenOffRecordingReplaysItsWholeLines) {
  const Outcome run = Start("# zolmer 0.1.0 session\nseed 1\nwait 1000\nkey F1\nwait 5\nhold left 19");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("zolmer: s.txt ends in the middle of a line; its 5 whole lines are replayed"),
            std::string::npos)
      << run.output;
  // A hand-written script without a last newline keeps its last line.
  EXPECT_EQ(Start("wait 10\nfly").status, 2);
}

// The session options belong to the window, and some exclude each other;
// a recording to replay is read before any window opens.
TEST_F(HeadlessRun, SessionOptionsAreCheckedFirst) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --script s.txt --replay x.REC", "--replay is for the window; it cannot go with --headless"},
      {"--headless --script s.txt --exercise incident", "--exercise is for the window; it cannot go with --headless"},
      {"--headless --script s.txt --resume", "--resume is for the window; it cannot go with --headless"},
      {"--record a.REC --record b.REC", "--record is given twice"},
      {"--record a.REC --no-record", "--record and --no-record exclude each other"},
      {"--replay a.REC --resume", "--replay and --resume exclude each other"},
      {"--resume a.REC --record b.REC", "--record cannot be given with it"},
      {"--record", "--record needs a file name"},
      {"--replay /nonexistent/a.REC", "cannot read the recording /nonexistent/a.REC: No such file or directory"},
      {"--resume", "there is no recording to resume (ZOLMER.REC)"},
      {"--replay bad.REC", "bad.REC:2: unknown command 'jump'"},
      {"--replay a.REC --until 16.20", "--until needs a simulated time as HH:MM or HH:MM:SS, such as 16:20"},
      {"--replay a.REC --until 24:00", "--until needs a simulated time"},
      {"--replay a.REC --until 16:60:00", "--until needs a simulated time"},
      {"--until 16:20", "--until goes with --replay FILE"},
      {"--resume --until 16:20", "--until goes with --replay FILE"},
      {"--exercise", "--exercise needs an exercise"},
      {"--exercise x.REC --replay a.REC", "--exercise cannot go with --replay or --resume"},
      {"--exercise /nonexistent/x.REC", "cannot read the recording /nonexistent/x.REC: No such file or directory"},
      {"--exercise nosuch",
       "zolmer: there is no exercise 'nosuch'; the exercises are: afternoon-rush, incident, quiet-start"},
  };
  std::ofstream(dir / "s.txt") << "wait 1\n";
  std::ofstream(dir / "bad.REC") << "seed 1\njump\n";
  for (const Case& c : cases) {
    const Outcome run = Command("'" ZOLMER_BINARY "' " + std::string(c.args));
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
}

// A recording's header stands for --seed and sets the clock the run starts at.
TEST_F(HeadlessRun, HeaderSetsSeedAndStartClock) {
  // Within 3 s the seed already shows in the state.
  ASSERT_EQ(Start("wait 3000\ndump a.json\n", "--seed 5").status, 0);
  ASSERT_EQ(Start("# a recording\nseed 5\nwait 3000\ndump b.json\n").status, 0);
  ASSERT_EQ(Start("seed 5\nwait 3000\ndump c.json\n", "--seed 5").status, 0);
  ASSERT_EQ(Start("seed 6\nwait 3000\ndump d.json\n").status, 0);
  const std::string a = ReadFile((dir / "a.json").string());
  EXPECT_TRUE(a == ReadFile((dir / "b.json").string()));
  EXPECT_TRUE(a == ReadFile((dir / "c.json").string()));
  EXPECT_FALSE(a == ReadFile((dir / "d.json").string()));
  const Outcome clash = Start("seed 5\nwait 10\n", "--seed 6");
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.output.find("--seed 6 disagrees with the seed 5 of s.txt"), std::string::npos) << clash.output;

  ASSERT_EQ(Start("start 15:30:00.250\nwait 3000\ndump e.json\n").status, 0);
  // 15:30:00.250 plus 3000 passes of 1 ms.
  EXPECT_NE(ReadFile((dir / "e.json").string()).find("\"Clock\": 55803250"), std::string::npos);
}

}  // namespace
}  // namespace zolmer
