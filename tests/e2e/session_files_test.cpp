// The files a session writes, against a second session in the same folder, a
// recording named onto something that is no file or onto the log, and a file
// size limit: each is refused or reported in one line, and nothing is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shell.h"
#include "support/test_sim.h"

extern char** environ;

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;
using testing::Shell;

// The window on SDL's dummy driver, stopped after 20 s if nothing stops it
// before (a session that should have been refused runs on).
constexpr const char* kWindow =
    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 '" ZOLMER_BINARY "' --mute --scale 1 ";

class SessionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("sessionfiles"));
    fs::create_directories(dir);
    std::ofstream(dir / "s.txt") << "key k\nwait 1500\n";
  }
  void TearDown() override {
    StopFirst();
    fs::remove_all(dir);
  }

  Outcome Command(const std::string& command) { return Shell("cd '" + dir.string() + "' && " + command); }

  // A window session left running in dir, as a user's first one.
  void StartFirst() {
    const std::string command = "cd '" + dir.string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" ZOLMER_BINARY
                                "' --mute --scale 1 --seed 5";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&first, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           !(ReadFile((dir / "ZOLMER.REC").string()).find("\nstart ") != std::string::npos &&
             ReadFile((dir / "ZOLMER.LOG").string()).find("Begin programma.") != std::string::npos)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(ReadFile((dir / "ZOLMER.REC").string()).find("\nstart "), std::string::npos);
  }
  void StopFirst() {
    if (first <= 0) return;
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    first = 0;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  pid_t first = 0;
};

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(SessionFiles, ASecondSessionInTheFolderIsRefusedBeforeItChangesAnything) {
  StartFirst();
  struct stat log {};
  ASSERT_EQ(stat((dir / "ZOLMER.LOG").c_str(), &log), 0);
  const std::vector<std::string> before = Files();
  const std::string pid =
      " is in use by another session (process " + std::to_string(first) + "); nothing was changed\n";
  struct Case {
    std::string command;
    std::string message;
  };
  const Case cases[] = {
      {"'" ZOLMER_BINARY "' --headless --script s.txt", "ZOLMER.LOG" + pid},
      {std::string(kWindow), "ZOLMER.LOG" + pid},
      {std::string(kWindow) + "--resume", "ZOLMER.LOG" + pid},
      {std::string(kWindow) + "--resume ZOLMER.REC --log other.LOG", "ZOLMER.REC" + pid},
      {std::string(kWindow) + "--record ZOLMER.REC --log other.LOG", "ZOLMER.REC" + pid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string recording = ReadFile((dir / "ZOLMER.REC").string());
    const Outcome run = Command(c.command);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "zolmer: " + c.message);
    EXPECT_EQ(Files(), before);
    // The first session's files are where they were and still the same.
    struct stat now {};
    ASSERT_EQ(stat((dir / "ZOLMER.LOG").c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, log.st_ino);
    EXPECT_TRUE(ReadFile((dir / "ZOLMER.REC").string()).starts_with(recording));
  }

  // Once it is gone, killed without a chance to tidy up, the folder is free.
  StopFirst();
  const Outcome run = Command("'" ZOLMER_BINARY "' --headless --script s.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(ReadFile((dir / "ZOLMER.LOG").string()).find("alternatieve kleuren"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / ".ZOLMER.LOG.lock"));
}

TEST_F(SessionFiles, ARecordingOntoNoFileOrOntoTheLogIsRefused) {
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", dir / "to-pipe");
  // A device of its own: a copy of /dev/null's node, where one may be made.
  const bool device = mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  std::ofstream(dir / "ZOLMER.LOG") << "earlier log\r\n";
  std::ofstream(dir / "x.REC") << "# zolmer 1 session, recorded 01.01.2026 10:00:00; replay with: zolmer --headless "
                                  "--script FILE\nseed 5\nstart 12:00:00.000\nwait 10\n";
  const std::string refused = "; nothing was changed\n";
  struct Case {
    std::string args;
    std::string message;
  };
  std::vector<Case> cases = {
      {"--record pipe", "will not replace pipe with the recording: it is a pipe" + refused},
      {"--record to-pipe", "will not replace to-pipe with the recording: it is a link to a pipe" + refused},
      {"--record ZOLMER.LOG", "the recording ZOLMER.LOG would be the log itself" + refused},
      {"--record ./ZOLMER.LOG", "the recording ./ZOLMER.LOG would be the log itself" + refused},
      {"--log run.REC", "the recording run.REC would be the log itself" + refused},
      {"--resume x.REC --log x.REC", "the recording x.REC would be the log itself" + refused},
  };
  if (device)
    cases.push_back({"--record device", "will not replace device with the recording: it is a device" + refused});
  const std::vector<std::string> before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Command(std::string(kWindow) + c.args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "zolmer: " + c.message);
    EXPECT_EQ(CountLines(run.output), 1);
    EXPECT_EQ(Files(), before);
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "to-pipe"));
  EXPECT_TRUE(!device || fs::is_character_file(dir / "device"));
  EXPECT_EQ(ReadFile((dir / "ZOLMER.LOG").string()), "earlier log\r\n");
  EXPECT_TRUE(ReadFile((dir / "x.REC").string()).ends_with("\nwait 10\n"));
}

// A file size limit is what a full disk looks like to the program: the write
// fails and says so, the signal the kernel sends with it ends nothing.
TEST_F(SessionFiles, AFileSizeLimitGivesTheNoticeNotASignal) {
  std::string script;
  for (int i = 0; i < 600; ++i) script += "key k\nwait 5\n";
  std::ofstream(dir / "s.txt") << script;
  const Outcome run = Command("bash -c \"ulimit -f 8; '" ZOLMER_BINARY "' --headless --script s.txt\"");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(run.output, "zolmer: writing the log failed: File too large\n");
  EXPECT_LE(fs::file_size(dir / "ZOLMER.LOG"), 8U * 1024);
}

}  // namespace
}  // namespace zolmer
