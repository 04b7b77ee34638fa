// The real window under a virtual X display, driven by synthetic X input: the
// session it records replays headless to the same log and checkpoints, with
// quiet passes skipped or not, and plays back in the window with --replay
// before the operator takes over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// The log without the two lines that carry the computer's date.
std::vector<std::string> LogBody(const std::string& text) {
  std::vector<std::string> body;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" Begin programma.") == std::string::npos && line.find(" Einde programma.") == std::string::npos &&
        line != "\r" && !line.empty()) {
      body.push_back(line);
    }
  }
  return body;
}

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("xvfb-run") || !Have("xdotool"))
      GTEST_SKIP() << "xvfb-run and xdotool are needed (tools/install-deps.sh)";
    dir = fs::path(testing::TempPath("xwindow"));
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs the window with args on a fresh virtual display while the shell
  // lines in drive feed it input; returns the window's exit status.
  int Run(const std::string& args, const std::string& drive) {
    std::ofstream script(dir / "drive.sh");
    script << "#!/bin/sh\ncd '" << dir.string() << "'\n";
    // The X and D-Bus libraries under SDL keep some memory to the end; the
    // dummy-driver tests check the program's own memory for leaks.
    script << "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" ZOLMER_BINARY
              "' --scale 1 --mute "
           << args << " 2>window.err &\n";
    script << "pid=$!\n"
              "win=$(xdotool search --sync --name Zolmer | head -1)\n"
              "xdotool windowfocus --sync \"$win\"\n"
              "at() { xdotool mousemove --window \"$win\" $1 $2 click 1; }\n"
           << drive << "wait $pid\necho $? > status\n";
    script.close();
    fs::permissions(dir / "drive.sh", fs::perms::owner_all);
    const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 800x600x24' '" + (dir / "drive.sh").string() +
                                "' >'" + (dir / "xvfb.out").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return -1;
    const std::string status = ReadFile((dir / "status").string());
    return status.empty() ? -1 : std::stoi(status);
  }

  fs::path dir;
};

TEST_F(RealWindow, RecordedSessionReplaysHeadlessAndInTheWindow) {
  // At speed 100 a second of the wall is 100 s of the clock: the first radio
  // call rings 120 to 175 s after the start.
  const std::string session =
      "sleep 0.5; xdotool key F1; sleep 0.1; at 196 102; sleep 0.1; at 416 74\n"
      "sleep 2.2; at 450 260; sleep 0.2; at 262 455\n"
      "sleep 0.3; xdotool key End; sleep 0.5; xdotool key n\n"
      "sleep 0.3; xdotool key slash; sleep 0.3; xdotool key End; sleep 0.5; xdotool key j\n";
  ASSERT_EQ(Run("--speed 100", session), 0)
      << ReadFile((dir / "window.err").string()) << ReadFile((dir / "xvfb.out").string());
  const std::string rec = ReadFile((dir / "ZOLMER.REC").string());
  for (const char* line : {"\nkey F1\n", "\nhold left 196 102\n", "\nhold left 262 455\n", "\nanswer 2 ", "\nkey /\n",
                           "\nanswer 1 ", "\n# end of session\n"}) {
    EXPECT_NE(rec.find(line), std::string::npos) << line << " not in\n" << rec;
  }
  const std::string log = ReadFile((dir / "ZOLMER.LOG").string());
  EXPECT_NE(log.find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos) << log;
  fs::copy_file(dir / "ZOLMER.LOG", dir / "window.log");

  // The window skipped the quiet passes of its batches; the recording's
  // checkpoints hold replayed with every pass run, skipping, and checked.
  EXPECT_NE(rec.find("\ncheckpoint "), std::string::npos) << rec;
  for (const char* skip : {"off", "on", "check"}) {
    SCOPED_TRACE(skip);
    const std::string replay = "cd '" + dir.string() + "' && ZOLMER_SKIP=" + skip +
                               " '" ZOLMER_BINARY "' --headless --script ZOLMER.REC --log headless.log 2>&1";
    ASSERT_EQ(std::system(replay.c_str()), 0);
    EXPECT_EQ(LogBody(ReadFile((dir / "headless.log").string())), LogBody(log));
  }

  // Played back in the window, the recording stops before its quit question;
  // then the operator's End and "Ja" end the session, recorded after the
  // replayed part in a new file. End during the replay asks the window's own
  // question; "Nee" there goes on with the replay.
  ASSERT_EQ(Run("--speed 100 --replay ZOLMER.REC --record replayed.REC",
                "sleep 0.5; xdotool key End; sleep 0.5; xdotool key n\n"
                "while xdotool getwindowname \"$win\" | grep -q opname; do sleep 0.2; done\n"
                "sleep 0.3; xdotool key End; sleep 0.5; xdotool key j\n"),
            0)
      << ReadFile((dir / "window.err").string());
  const std::string replayed = ReadFile((dir / "replayed.REC").string());
  // Up to the wait that led to the pass of the last End.
  const std::size_t lastWait = rec.rfind("\nwait ", rec.rfind("\nkey End\n"));
  const std::string beforeQuit = rec.substr(0, rec.find('\n', lastWait + 1) + 1);
  EXPECT_TRUE(replayed.starts_with(beforeQuit)) << replayed;
  EXPECT_TRUE(replayed.ends_with("\n# end of session\n"));
  const std::vector<std::string> original = LogBody(log);
  const std::vector<std::string> again = LogBody(ReadFile((dir / "ZOLMER.LOG").string()));
  ASSERT_GE(again.size(), original.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end(), again.begin()));
}

}  // namespace
}  // namespace zolmer
