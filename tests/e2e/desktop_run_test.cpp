// The program as the desktop menu starts it: its files in the data folder,
// and silence on a machine without sound.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
using testing::Shell;

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::TempPath("desktop");
    fs::create_directories(dir / "cwd");
    std::ofstream(dir / "s.script") << "wait 1500\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(DesktopRun, LogGoesToTheDataFolderMadeIfMissing) {
  const fs::path data = dir / "data";
  const Outcome run =
      Shell("cd '" + (dir / "cwd").string() + "' && XDG_DATA_HOME='" + data.string() +
            "' '" ZOLMER_BINARY "' --desktop --headless --script '" + (dir / "s.script").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(data / "zolmer/ZOLMER.LOG"));
  EXPECT_FALSE(fs::exists(dir / "cwd/ZOLMER.LOG"));
}

// Names typed on the command line count from where the program was started.
TEST_F(DesktopRun, TypedNamesCountFromTheStartingFolder) {
  const fs::path data = dir / "data";
  std::ofstream(dir / "cwd/s.txt") << "wait 10\n";
  const Outcome run = Shell("cd '" + (dir / "cwd").string() + "' && XDG_DATA_HOME='" + data.string() +
                            "' '" ZOLMER_BINARY "' --desktop --headless --script s.txt --log my.log");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir / "cwd/my.log"));
  EXPECT_TRUE(fs::is_directory(data / "zolmer"));
  EXPECT_FALSE(fs::exists(data / "zolmer/my.log"));
}

TEST_F(DesktopRun, WithoutTheOptionTheLogStaysInTheWorkingDirectory) {
  const fs::path data = dir / "data";
  const Outcome run = Shell("cd '" + (dir / "cwd").string() + "' && XDG_DATA_HOME='" + data.string() +
                            "' '" ZOLMER_BINARY "' --headless --script '" + (dir / "s.script").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir / "cwd/ZOLMER.LOG"));
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(DesktopRun, AnUnusableDataFolderStopsTheStart) {
  std::ofstream(dir / "data") << "a file where the folder should be";
  const Outcome run = Shell("cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() +
                            "' '" ZOLMER_BINARY "' --desktop --headless --script s.script");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cannot use the folder " + (dir / "data/zolmer").string()), std::string::npos)
      << run.output;
}

// A window on SDL's dummy display with ALSA pointed at a card that does not
// exist: the sound libraries' complaints must not reach the terminal. The run
// is stopped by timeout after two seconds (status 124).
Outcome WindowWithoutSound(const fs::path& dir, const std::string& extra) {
  return Shell("cd '" + dir.string() +
               "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CARD=99 timeout 2 '" ZOLMER_BINARY "' --seed 1 " +
               extra);
}

TEST_F(DesktopRun, NoSoundDeviceIsSilentAndToldOnceUnderVerbose) {
  const Outcome quiet = WindowWithoutSound(dir, "");
  EXPECT_EQ(quiet.status, 124) << quiet.output;
  EXPECT_EQ(quiet.output, "");

  const Outcome verbose = WindowWithoutSound(dir, "--verbose");
  EXPECT_EQ(verbose.status, 124) << verbose.output;
  EXPECT_EQ(verbose.output.find("ALSA lib"), std::string::npos) << verbose.output;
  const auto first = verbose.output.find("no sound device");
  ASSERT_NE(first, std::string::npos) << verbose.output;
  EXPECT_EQ(verbose.output.find("no sound device", first + 1), std::string::npos) << verbose.output;
}

}  // namespace
}  // namespace zolmer
