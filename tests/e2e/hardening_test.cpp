// The headless program against wrong files, full disks and odd command lines:
// it refuses with one clear line and a non-zero status, and loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/script.h"
#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;
using testing::Shell;

// Fixture that runs the program as a separate process through the shell, in a scratch directory,
// so the tests judge it by what a user sees: exit status, printed text and the files left behind.
class Hardening : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("hard"));
    fs::create_directories(dir);
  }
  // remove_all deletes symbolic links themselves and does not follow them, so the links and pipes
  // that tests make here go without touching what they point to.
  void TearDown() override { fs::remove_all(dir); }

  // Runs a shell command in dir; stdout and stderr together.
  Outcome Command(const std::string& command) { return Shell("cd '" + dir.string() + "' && " + command); }
  Outcome Run(const std::string& script, const std::string& args = "") {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes
    // s.txt before the program starts. A named stream still open at the next line could leave the
    // script short or empty.
    std::ofstream(dir / "s.txt") << script;
    return Command("'" ZOLMER_BINARY "' --headless --script s.txt " + args);
  }
  // The same with files limited to `bytes` (a full disk, as the program sees it).
  Outcome RunFull(const std::string& script, int bytes, const std::string& args = "") {
    std::ofstream(dir / "s.txt") << script;
    // The script is written first, outside the limit. Ignoring XFSZ is inherited by the program,
    // so a write past the limit fails with "File too large" instead of killing the process by
    // signal. The limit is given in blocks of 512 bytes: 8192 becomes 16 and 4096 becomes 8, and a
    // size that is no multiple of 512 is rounded down.
    return Command("trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) +
                   "; '" ZOLMER_BINARY "' --headless --script s.txt " + args);
  }
  // Directory order is unspecified, so the names are sorted to be compared with a literal list.
  // The order is by byte, which puts capitals first: ZOLMER.LOG, d.json, s.txt.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Log() const { return ReadFile((dir / "ZOLMER.LOG").string()); }

  fs::path dir;
};

// Counts newline characters, so a last line without one is not counted. A result of 1 therefore
// means one complete line, possibly followed by unfinished text.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(Hardening, ADumpOrShotOntoTheLogOrTheScriptIsRefused) {
  fs::create_directories(dir / "sub");
  // The links have relative targets, resolved from dir, and neither target exists yet. The
  // program's own log and the script written by Run give them something to point to. The folder
  // sub has to exist as well, or the path sub/../ZOLMER.LOG would not resolve.
  fs::create_symlink("ZOLMER.LOG", dir / "alias");
  fs::create_symlink("s.txt", dir / "to-script");
  struct Case {
    const char* command;
    const char* what;
  };
  const Case cases[] = {
      {"dump ZOLMER.LOG", "log"},   {"shot ./ZOLMER.LOG", "log"}, {"dump sub/../ZOLMER.LOG", "log"},
      {"shot alias", "log"},        {"dump s.txt", "script"},     {"shot sub/../s.txt", "script"},
      {"dump to-script", "script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string script = "key k\nwait 1500\n" + std::string(c.command) + "\nkey k\nwait 1500\n";
    const Outcome run = Run(script);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("s.txt:3: the "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("would overwrite the ") + c.what + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1) << run.output;
    EXPECT_EQ(ReadFile((dir / "s.txt").string()), script);
    const std::string log = Log();
    EXPECT_NE(log.find(" Begin programma.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("alternatieve kleuren"), std::string::npos) << log;
    // A dump begins with a brace and a picture carries "PNG" near its start, so finding neither
    // shows that no part of the output reached the log.
    EXPECT_EQ(log.find('{'), std::string::npos);
    EXPECT_EQ(log.find("PNG"), std::string::npos);
  }
}

// A recording from someone else, replayed, resumed or run headless: it writes
// no file and holds no time the recorder cannot have written.
TEST_F(Hardening, ARecordingCannotWriteFilesOrHoldImpossibleTimes) {
  const std::string header = "# zolmer 0.1.0 session, recorded 25.12.2026 10:00:00\nseed 1\n";
  struct Case {
    const char* mode;
    std::string text;
    const char* message;
  };
  // The upper limit of a wait depends on the answers before it. It is 120000 on its own, and after
  // "answer 1 10" it becomes 120000 + 10 = 120010, so the message for 200000 names 120010.
  const Case cases[] = {
      {"--headless --script", header + "wait 10\ndump /tmp/zolmer-escape.json\n",
       "r.REC:4: dump is refused in a recording: a recording writes no files"},
      {"--headless --script", header + "shot ../escape.png\n",
       "r.REC:3: shot is refused in a recording: a recording writes no files"},
      {"--replay", "wait 10\nshot ../escape.png\n",
       "r.REC:2: shot is refused in a recording: a recording writes no files"},
      {"--resume", header + "wait 10\ndump r.REC\n",
       "r.REC:4: dump is refused in a recording: a recording writes no files"},
      {"--replay", header + "wait 10\ndump r.REC\n",
       "r.REC:4: dump is refused in a recording: a recording writes no files"},
      {"--replay", "wait 2592000000\n", "r.REC:1: bad milliseconds '2592000000' (expected 0 to 120000)"},
      {"--headless --script", header + "answer 1 10\nwait 200000\n",
       "r.REC:4: bad milliseconds '200000' (expected 0 to 120010)"},
  };
  // This is where "../escape.png" leads from dir. It is removed beforehand so that a file left by
  // an earlier run cannot make the last check fail.
  const fs::path escape = dir.parent_path() / "escape.png";
  fs::remove(escape);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "\n" + c.text);
    std::ofstream(dir / "r.REC") << c.text;
    // The dummy drivers let the window modes start without a display or sound device. A run that
    // hangs is ended by timeout with status 124, which fails the check for 2 instead of blocking
    // the suite.
    const Outcome run = Command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 '" ZOLMER_BINARY "' " +
                                std::string(c.mode) + " r.REC");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string(c.message) + "\n");
    EXPECT_EQ(ReadFile((dir / "r.REC").string()), c.text);
    // Command is used here rather than Run, so no s.txt is written and the recording must be the
    // sole file. This also shows that the refusal comes without a log being left.
    EXPECT_EQ(Files(), std::vector<std::string>{"r.REC"});
  }
  EXPECT_FALSE(fs::exists(escape));
}

TEST_F(Hardening, TheLogReplacesOnlyARegularFileOrALinkToOne) {
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_directories(dir / "folder");
  fs::create_symlink("pipe", dir / "to-pipe");
  fs::create_symlink("nowhere", dir / "dangling");
  std::ofstream(dir / "old.log") << "old run\r\n";
  fs::create_symlink("old.log", dir / "to-old");
  struct Case {
    const char* log;
    const char* why;  // "" when it is replaced
  };
  const Case cases[] = {
      {"pipe", "it is a pipe"},
      {"folder", "it is a folder"},
      {"to-pipe", "it is a link to a pipe"},
      {"s.txt", "is the script itself"},
      {"old.log", ""},
      {"dangling", ""},
      {"to-old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Run writes s.txt anew in each case, so the script exists when it is itself named as the log.
    // The cases share one directory and build on each other: old.log has already been replaced
    // when its link to-old is tried.
    const Outcome run = Run("wait 10\n", std::string("--log ") + c.log);
    if (*c.why == '\0') {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_NE(ReadFile((dir / c.log).string()).find(" Begin programma."), std::string::npos);
      // A link is replaced by the log, never written through.
      EXPECT_FALSE(fs::is_symlink(dir / c.log));
      continue;
    }
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nothing was changed"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1) << run.output;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  EXPECT_EQ(ReadFile((dir / "s.txt").string()), "wait 10\n");
  EXPECT_EQ(ReadFile((dir / "old.log").string()).find("old run"), std::string::npos);
}

TEST_F(Hardening, AFullDiskLeavesWholeLinesAndEndsWithAnError) {
  // Each "k" logs a line; far more of them than fit.
  std::string script;
  for (int i = 0; i < 600; ++i) script += "key k\nwait 5\n";
  const int limit = 8192;
  const Outcome run = RunFull(script, limit);
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "zolmer: writing the log failed: File too large\n");
  const std::string log = Log();
  EXPECT_LE(log.size(), static_cast<std::size_t>(limit));
  // The log has to fill the room it has: with a limit of 8192 its size must lie between 7993 and
  // 8192. Together with the line ending checked below, this shows that just the unfinished last
  // line is given up, not a larger block.
  EXPECT_GT(log.size(), static_cast<std::size_t>(limit) - 200);
  // Checked with ASSERT because size() - 2 is unsigned: for a shorter log it would wrap to a huge
  // position and substr would throw.
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(Hardening, AFailedDumpOrShotKeepsTheEarlierFile) {
  // The loop variable is a std::string, not a const char*, so the comparison that picks the
  // command compares text rather than pointers.
  for (const std::string name : {"d.json", "s.png"}) {
    SCOPED_TRACE(name);
    std::ofstream(dir / name) << "earlier";
    const std::string command = name == "d.json" ? "dump " : "shot ";
    // Room for the log, not for a dump or a picture.
    const Outcome run = RunFull("wait 10\n" + command + name + "\n", 4096);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("s.txt:2: cannot write the "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(name + ": File too large"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1) << run.output;
    EXPECT_EQ(ReadFile((dir / name).string()), "earlier");
    // The exact list shows that the failed write leaves no partial or temporary file beside the
    // earlier one. The removal below keeps the list at three names for the second pass.
    EXPECT_EQ(Files(), (std::vector<std::string>{"ZOLMER.LOG", name, "s.txt"})) << run.output;
    fs::remove(dir / name);
  }
  // Without the limit the same commands replace the earlier files whole.
  std::ofstream(dir / "d.json") << "earlier";
  ASSERT_EQ(Run("wait 10\ndump d.json\nshot s.png\n").status, 0);
  EXPECT_EQ(ReadFile((dir / "d.json").string()).substr(0, 1), "{");
  EXPECT_EQ(ReadFile((dir / "s.png").string()).substr(1, 3), "PNG");
  // A replaced dump must stay readable by others. A temporary file made with mkstemp has mode
  // 0600, and this check would notice if such a mode were carried over to the finished file.
  EXPECT_EQ(fs::status(dir / "d.json").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(Hardening, AScriptThatIsNoScriptIsRefusedBeforeTheLog) {
  fs::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  struct Case {
    const char* args;
    const char* output;
  };
  const Case cases[] = {
      {"--headless --script folder", "zolmer: cannot read the script folder: it is a folder\n"},
      {"--headless --script /dev/zero", "zolmer: cannot read the script /dev/zero: it is a device\n"},
      {"--headless --script missing.txt", "zolmer: cannot read the script missing.txt: No such file or directory\n"},
      // Refused at once: nothing waits for a writer to the pipe.
      {"--headless --script pipe", "zolmer: cannot read the script pipe: it is a pipe\n"},
      {"--replay pipe", "cannot read the recording pipe: it is a pipe\n"},
      {"--resume pipe", "cannot read the recording pipe: it is a pipe\n"},
      {"--replay /dev/zero", "cannot read the recording /dev/zero: it is a device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Reading /dev/zero would not end, and opening a pipe for reading waits for a writer. The
    // timeout turns either into a failed status check.
    const Outcome run = Command("SDL_VIDEODRIVER=dummy timeout 20 '" ZOLMER_BINARY "' " + std::string(c.args));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, c.output);
    EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

// A file that begins as a recording may be as large as a week of recording
// holds; another script stays within 32 MB.
TEST_F(Hardening, ARecordingMayBeLargerThanAScript) {
  // A line is 4003 bytes with its newline, below the limit of 4096 bytes a line, so the size of
  // the whole file is the one thing that can be refused.
  const std::string comment = "# " + std::string(4000, 'x') + "\n";
  std::string filler;
  while (filler.size() <= (33U << 20)) filler += comment;
  {
    // Both files get the same filler of just over 33 MB. The first line marks this one as a
    // recording and gives it the larger limit.
    std::ofstream(dir / "big.REC") << "# zolmer 0.1.0 session\nseed 1\n" << filler << "wait 10\n";
    std::ofstream(dir / "big.txt") << filler << "wait 10\n";
  }
  const Outcome recording = Command("'" ZOLMER_BINARY "' --headless --script big.REC");
  EXPECT_EQ(recording.status, 0) << recording.output;
  EXPECT_EQ(recording.output, "");
  const Outcome script = Command("'" ZOLMER_BINARY "' --headless --script big.txt");
  EXPECT_EQ(script.status, 2) << script.output;
  EXPECT_EQ(script.output, "zolmer: cannot read the script big.txt: it is larger than 32 MB\n");
}

// A resume appends only to a recording, and cuts one only once its catch-up
// has found it sound.
TEST_F(Hardening, AResumeChangesNothingBeforeItIsSure) {
  const std::string header = "# zolmer 0.1.0 session, recorded 25.12.2026 10:00:00\nseed 1\n";
  struct Case {
    const char* file;
    std::string text;
    const char* args;
    const char* output;
  };
  const Case cases[] = {
      {"notes.txt", "# my notes\n# the route from 30 to 9\n", "--resume notes.txt",
       "zolmer: notes.txt is not a recording (its first line is not a recording's); nothing was changed\n"},
      {"s.txt", "wait 10\nkey a\n", "--resume s.txt",
       "zolmer: s.txt is not a recording (its first line is not a recording's); nothing was changed\n"},
      // What a full disk leaves: the header could not be written.
      {"ZOLMER.REC", "", "--resume",
       "zolmer: ZOLMER.REC is empty (its session was never recorded): there is nothing to resume\n"},
      // Ended, so the resume would cut off its end; the first checkpoint is wrong.
      {"r.REC",
       header + "wait 10\ncheckpoint 0000000000000000\nwait 10\nkey End\nanswer 1 5\nwait 6\n# end of session\n",
       "--resume r.REC", "r.REC:4: the state differs from the recording here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Files from the case before, the log among them, would otherwise appear in the list compared
    // below.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    std::ofstream(dir / c.file) << c.text;
    const Outcome run = Command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 '" ZOLMER_BINARY "' --mute " +
                                std::string(c.args));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(ReadFile((dir / c.file).string()), c.text);
    // No copy beside it; only a window that ran has a log.
    std::vector<std::string> files = Files();
    std::erase(files, "ZOLMER.LOG");
    EXPECT_EQ(files, std::vector<std::string>{c.file});
  }
}

// An until of the next day runs on to it, however much clock that day costs.
// A whole simulated day costs more than 24 hours of clock (a second is 1001
// passes of 1 ms), 86 million passes; to keep the test short, "]" moves the
// time on to just before the next day's 15:00, and a message box standing 24
// hours of clock inside the until spends what the day would.
TEST_F(Hardening, AnUntilOfTheNextDayIsReached) {
  // The simulated time starts at 15:00. In each of the 23 rounds 59 keys lead to minute 59, a
  // second passes, one more key makes it 60 and the next second carries it: 15:59, 15:60, 16:00.
  // After the last round it is 38:00, which is 14:00 of the next day, and 59 further keys make
  // 38:59.
  std::string script = "wait 1100\n";
  for (int hour = 15; hour < 38; ++hour) {
    for (int minute = 0; minute < 59; ++minute) script += "key ]\n";
    // The minute past 59 is carried into the hour by the next second.
    script += "wait 1001\nkey ]\nwait 1001\n";
  }
  for (int minute = 0; minute < 59; ++minute) script += "key ]\n";
  // The box opens on the passes after "key End", so its answer has to be queued before the until
  // runs them. Answer 2 keeps the program going, and 86400000 ms is 24 hours of clock.
  script += "key End\nanswer 2 86400000\nuntil 15:00\ndump d.json\n";
  const Outcome run = Run(script);
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string dump = ReadFile((dir / "d.json").string());
  // Hours keep counting past midnight, with the time held as hours times 100 plus minutes: 15:00
  // of the next day is 15 + 24 = 39 hours, so 3900.
  EXPECT_NE(dump.find("\"SimTime\": 3900,"), std::string::npos) << dump.substr(0, 300);
  EXPECT_NE(dump.find("\"SimSeconds\": 0,"), std::string::npos) << dump.substr(0, 300);
}

TEST_F(Hardening, CommandLineMistakesTakeOneLine) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --script s.txt --fullscreen", "--fullscreen is for the window; it cannot go with --headless"},
      {"--scale 2 --headless --script s.txt", "--scale is for the window; it cannot go with --headless"},
      {"--headless --script s.txt --fill", "--fill is for the window; it cannot go with --headless"},
      {"--headless --speed 2 --script s.txt", "--speed is for the window; it cannot go with --headless"},
      {"--headless --script s.txt --script t.txt", "--script is given twice: 's.txt' and 't.txt'"},
      {"--headless --script s.txt --seed 1 --seed 2", "--seed is given twice: '1' and '2'"},
      {"--headless --script s.txt --log a --log b", "--log is given twice: 'a' and 'b'"},
      {"--scale 2 --scale 3", "--scale is given twice: '2' and '3'"},
      {"--headless --script s.txt --palette sepia",
       "--palette needs one of original, deuteranopia, protanopia, tritanopia, not 'sepia'"},
      {"--palette", "--palette needs one of original, deuteranopia, protanopia, tritanopia"},
      {"--palette protanopia --palette tritanopia", "--palette is given twice: 'protanopia' and 'tritanopia'"},
      {"$'--\\033]0;x\\007'", "unknown option '--\\x1b]0;x\\x07'"},
  };
  // The script exists and is valid, so a refusal below can come from the options alone.
  std::ofstream(dir / "s.txt") << "wait 1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The last case needs bash, whose $'...' quoting turns \033 and \007 into real control bytes.
    // The message must show them as \x1b and \x07, so that they do not act on the terminal.
    const Outcome run = Command("bash -c \"'" ZOLMER_BINARY "' " + std::string(c.args) + "\"");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string("zolmer: ") + c.message + "\n(see zolmer --help)\n");
  }
  EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
  // Writes to /dev/full fail for lack of space, and >&- starts the program with standard output
  // closed. Text that could not be delivered must show in the status; the run to /dev/null
  // afterwards is the counterpart that succeeds.
  for (const char* args : {"--help >/dev/full", "--version >/dev/full", "--help >&-"}) {
    SCOPED_TRACE(args);
    const Outcome run = Command("'" ZOLMER_BINARY "' " + std::string(args));
    EXPECT_NE(run.status, 0) << run.output;
  }
  EXPECT_EQ(Command("'" ZOLMER_BINARY "' --version >/dev/null").status, 0);
}

TEST(ScriptText, RefusedTextIsEscapedAndCut) {
  std::string err;
  EXPECT_FALSE(ParseScript("s.txt", "\x1b[2Jjump\a\b\\", err).has_value());
  EXPECT_EQ(err, "s.txt:1: unknown command '\\x1b[2Jjump\\x07\\x08\\\\'");
  // A refused word is cut to its first 60 characters and three dots, so 4000 of them do not flood
  // the message.
  EXPECT_FALSE(ParseScript("s.txt", "key " + std::string(4000, 'x'), err).has_value());
  EXPECT_EQ(err, "s.txt:1: unknown key '" + std::string(60, 'x') + "...'");
  // The second line has 5000 + 6 = 5006 bytes and is refused for its length, although it holds a
  // valid command. With 4000 spaces, as below, it has 4006 bytes, fits, and the leading spaces are
  // ignored.
  EXPECT_FALSE(ParseScript("s.txt", "wait 1\n" + std::string(5000, ' ') + "wait 1\n", err).has_value());
  EXPECT_EQ(err, "s.txt:2: the line is longer than 4096 bytes");
  EXPECT_TRUE(ParseScript("s.txt", std::string(4000, ' ') + "wait 1\n", err).has_value()) << err;
}

TEST(ScriptUntil, ATimeBelowTheCurrentOneIsTheNextDays) {
  testing::TestSim t;
  Station& st = t.st();
  // The clock stands at 23:59:55, so 00:00:30 lies below it and is taken as 24:00:30, which is 35
  // simulated seconds ahead.
  st.SimTime = 2359;
  st.SimSeconds = 55;
  std::string err;
  const auto script = ParseScript("s.txt", "until 00:00:30\n", err);
  ASSERT_TRUE(script.has_value()) << err;
  const Millis before = t.io->Clock();
  EXPECT_EQ(RunScript(*t.sim, *t.io, *script), 0);
  EXPECT_EQ(st.SimTime, 2400);
  EXPECT_EQ(st.SimSeconds, 30);
  // 35 seconds cost more than 35000 ms of clock, so exceeding 30000 shows that the time was really
  // run through and not just set.
  EXPECT_GT(t.io->Clock() - before, 30000);
  // 24:00:40 names the same day, past midnight, directly.
  const auto later = ParseScript("s.txt", "until 24:00:40\n", err);
  ASSERT_TRUE(later.has_value()) << err;
  EXPECT_EQ(RunScript(*t.sim, *t.io, *later), 0);
  EXPECT_EQ(st.SimTime, 2400);
  EXPECT_EQ(st.SimSeconds, 40);
}

}  // namespace
}  // namespace zolmer
