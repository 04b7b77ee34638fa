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

#include "platform/headless/script.h"
#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;
using testing::Shell;

class Hardening : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("hard"));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a shell command in dir; stdout and stderr together.
  Outcome Command(const std::string& command) { return Shell("cd '" + dir.string() + "' && " + command); }
  Outcome Run(const std::string& script, const std::string& args = "") {
    std::ofstream(dir / "s.txt") << script;
    return Command("'" ZOLMER_BINARY "' --headless --script s.txt " + args);
  }
  // The same with files limited to `bytes` (a full disk, as the program sees it).
  Outcome RunFull(const std::string& script, int bytes, const std::string& args = "") {
    std::ofstream(dir / "s.txt") << script;
    return Command("trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) +
                   "; '" ZOLMER_BINARY "' --headless --script s.txt " + args);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Log() const { return ReadFile((dir / "ZOLMER.LOG").string()); }

  fs::path dir;
};

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(Hardening, ADumpOrShotOntoTheRunningLogIsRefused) {
  fs::create_directories(dir / "sub");
  for (const std::string target : {"dump ZOLMER.LOG", "shot ./ZOLMER.LOG", "dump sub/../ZOLMER.LOG", "shot alias"}) {
    SCOPED_TRACE(target);
    fs::remove(dir / "alias");
    fs::create_symlink("ZOLMER.LOG", dir / "alias");
    const Outcome run = Run("key k\nwait 1500\n" + target + "\nkey k\nwait 1500\n");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("s.txt:3: the "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("would overwrite the log"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1) << run.output;
    const std::string log = Log();
    EXPECT_NE(log.find(" Begin programma.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("alternatieve kleuren"), std::string::npos) << log;
    EXPECT_EQ(log.find('{'), std::string::npos);
    EXPECT_EQ(log.find("PNG"), std::string::npos);
  }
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
  EXPECT_GT(log.size(), static_cast<std::size_t>(limit) - 200);
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(Hardening, AFailedDumpOrShotKeepsTheEarlierFile) {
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
    EXPECT_EQ(Files(), (std::vector<std::string>{"ZOLMER.LOG", name, "s.txt"})) << run.output;
    fs::remove(dir / name);
  }
  // Without the limit the same commands replace the earlier files whole.
  std::ofstream(dir / "d.json") << "earlier";
  ASSERT_EQ(Run("wait 10\ndump d.json\nshot s.png\n").status, 0);
  EXPECT_EQ(ReadFile((dir / "d.json").string()).substr(0, 1), "{");
  EXPECT_EQ(ReadFile((dir / "s.png").string()).substr(1, 3), "PNG");
  EXPECT_EQ(fs::status(dir / "d.json").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(Hardening, AScriptThatIsNoScriptIsRefusedBeforeTheLog) {
  fs::create_directories(dir / "folder");
  struct Case {
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"folder", "cannot read the script folder: it is a folder"},
      {"/dev/zero", "cannot read the script /dev/zero: it is larger than 32 MB"},
      {"missing.txt", "cannot read the script missing.txt: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome run = Command("'" ZOLMER_BINARY "' --headless --script " + std::string(c.script));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string("zolmer: ") + c.why + "\n");
    EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
  }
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
      {"$'--\\033]0;x\\007'", "unknown option '--\\x1b]0;x\\x07'"},
  };
  std::ofstream(dir / "s.txt") << "wait 1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Command("bash -c \"'" ZOLMER_BINARY "' " + std::string(c.args) + "\"");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string("zolmer: ") + c.message + "\n(see zolmer --help)\n");
  }
  EXPECT_FALSE(fs::exists(dir / "ZOLMER.LOG"));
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
  EXPECT_FALSE(ParseScript("s.txt", "key " + std::string(4000, 'x'), err).has_value());
  EXPECT_EQ(err, "s.txt:1: unknown key '" + std::string(60, 'x') + "...'");
  EXPECT_FALSE(ParseScript("s.txt", "wait 1\n" + std::string(5000, ' ') + "wait 1\n", err).has_value());
  EXPECT_EQ(err, "s.txt:2: the line is longer than 4096 bytes");
  EXPECT_TRUE(ParseScript("s.txt", std::string(4000, ' ') + "wait 1\n", err).has_value()) << err;
}

TEST(ScriptUntil, ATimeBelowTheCurrentOneIsTheNextDays) {
  testing::TestSim t;
  Station& st = t.st();
  st.SimTime = 2359;
  st.SimSeconds = 55;
  std::string err;
  const auto script = ParseScript("s.txt", "until 00:00:30\n", err);
  ASSERT_TRUE(script.has_value()) << err;
  const Millis before = t.io->Clock();
  EXPECT_EQ(RunScript(*t.sim, *t.io, *script), 0);
  EXPECT_EQ(st.SimTime, 2400);
  EXPECT_EQ(st.SimSeconds, 30);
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
