// The recorder's files: what it writes for a pass, keeping earlier recordings,
// a write that fails, and recordings read back broken off or ended.
#include "session/recorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "model/state_hash.h"
#include "session/script.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class RecorderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("recorder"));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(RecorderFiles, APassIsWrittenAsTheScriptThatReplaysIt) {
  testing::TestSim t;
  Recorder rec;
  std::string err;
  ASSERT_TRUE(rec.Create(Path("a.REC"), err)) << err;
  rec.Attach(*t.sim);
  rec.ContinueFrom(t.io->Clock(), 0);
  const Millis c = t.io->Clock();
  rec.Pass(c + 5, {ScanKey(kScanF1), "#", " "}, 10, 20, 0);  // no button: the position is not read
  rec.Pass(c + 9, {}, 100, 200, 1);
  rec.Pass(c + 9, {}, 100, 200, 1);  // nothing new: nothing written
  rec.Answer(2, 340);
  rec.Pass(c + 10, {}, 101, 200, 3);
  rec.Pass(c + 12, {}, 101, 200, 0);
  rec.End(c + 400);
  EXPECT_EQ(ReadFile(Path("a.REC")),
            "wait 5\nkey F1\nkey Hash\nkey Space\nwait 4\nhold left 100 200\nanswer 2 340\nwait 1\n"
            "hold both 101 200\nwait 2\nrelease\nwait 388\n# end of session\n");
  EXPECT_TRUE(rec.Failure().empty());
}

TEST_F(RecorderFiles, ACheckpointComesWithEachNewMinute) {
  testing::TestSim t;
  Recorder rec;
  std::string err;
  ASSERT_TRUE(rec.Create(Path("a.REC"), err)) << err;
  rec.Attach(*t.sim);
  rec.ContinueFrom(t.io->Clock(), 0);
  rec.Pass(t.io->Clock() + 1, {}, 0, 0, 0);
  EXPECT_EQ(ReadFile(Path("a.REC")), "");
  t.sim->st.SimTime += 1;
  rec.Pass(t.io->Clock() + 3, {}, 0, 0, 0);
  EXPECT_EQ(ReadFile(Path("a.REC")), "wait 3\ncheckpoint " + StateHash(*t.sim) + "\n");
}

TEST_F(RecorderFiles, APreviousRecordingIsKeptUnderItsTime) {
  std::ofstream(Path("ZOLMER.REC")) << "first\n";
  std::string err;
  std::string kept[3];
  const auto written = fs::last_write_time(Path("ZOLMER.REC")) - std::chrono::hours(1);
  for (std::string& name : kept) {
    // All last written at the same time.
    fs::last_write_time(Path("ZOLMER.REC"), written);
    Recorder rec;
    ASSERT_TRUE(rec.Create(Path("ZOLMER.REC"), err)) << err;
    name = rec.KeptPrevious();
    rec.Raw("next\n");
  }
  // Written in the same second, each gets a name of its own.
  EXPECT_NE(kept[0], kept[1]);
  EXPECT_NE(kept[1], kept[2]);
  EXPECT_EQ(ReadFile(kept[0]), "first\n");
  EXPECT_EQ(ReadFile(kept[1]), "next\n");
  EXPECT_TRUE(fs::path(kept[0]).filename().string().starts_with("ZOLMER.20")) << kept[0];
  EXPECT_EQ(fs::path(kept[0]).extension(), ".REC");
  EXPECT_TRUE(fs::path(kept[1]).filename().string().ends_with("-2.REC")) << kept[1];
  EXPECT_TRUE(fs::path(kept[2]).filename().string().ends_with("-3.REC")) << kept[2];
  // The newest is the one being written, then the newest kept.
  EXPECT_EQ(MostRecentRecording(Path("ZOLMER.REC")), Path("ZOLMER.REC"));
  fs::remove(Path("ZOLMER.REC"));
  fs::last_write_time(kept[1], written + std::chrono::minutes(1));
  EXPECT_EQ(MostRecentRecording(Path("ZOLMER.REC")), kept[1]);
  // Also the first kept under its time, whose name has no number.
  fs::last_write_time(kept[0], written + std::chrono::minutes(2));
  EXPECT_EQ(MostRecentRecording(Path("ZOLMER.REC")), kept[0]);
  EXPECT_EQ(RecordingPathOfLog(Path("run.LOG")), Path("run.REC"));
  EXPECT_EQ(RecordingPathOfLog("logs.d/run"), "logs.d/run.REC");
}

// A full disk: the recording stops with the reason, once, and what was
// written stays.
TEST_F(RecorderFiles, AFailedWriteStopsTheRecordingAndSaysWhy) {
  testing::TestSim t;
  Recorder rec;
  std::string err;
  ASSERT_TRUE(rec.Create(Path("a.REC"), err)) << err;
  rec.Attach(*t.sim);
  rec.ContinueFrom(t.io->Clock(), 0);
  rec.Pass(t.io->Clock() + 1, {"a"}, 0, 0, 0);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 20;
  setrlimit(RLIMIT_FSIZE, &small);
  for (int i = 2; i < 10; ++i) rec.Pass(t.io->Clock() + i, {"b"}, 0, 0, 0);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(rec.Active());
  EXPECT_NE(rec.Failure().find("cannot write the recording " + Path("a.REC") + ": File too large"), std::string::npos)
      << rec.Failure();
  const std::string text = ReadFile(Path("a.REC"));
  EXPECT_TRUE(text.starts_with("wait 1\nkey a\n")) << text;
  EXPECT_LE(text.size(), 20u);
  rec.Pass(t.io->Clock() + 20, {"c"}, 0, 0, 0);
  rec.End(t.io->Clock() + 30);
  EXPECT_EQ(ReadFile(Path("a.REC")), text);
}

// Deleted or replaced under the session: noticed at the next checkpoint, said
// once, and nothing more goes into the file nobody can find.
TEST_F(RecorderFiles, ARecordingDeletedOrReplacedStopsWithTheReason) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "deleted");
    testing::TestSim t;
    Recorder rec;
    std::string err;
    ASSERT_TRUE(rec.Create(Path("a.REC"), err)) << err;
    rec.Attach(*t.sim);
    rec.ContinueFrom(t.io->Clock(), 0);
    rec.Pass(t.io->Clock() + 1, {"a"}, 0, 0, 0);
    fs::remove(Path("a.REC"));
    if (replaced) std::ofstream(Path("a.REC")) << "another\n";
    rec.Pass(t.io->Clock() + 2, {"b"}, 0, 0, 0);  // the same minute: not looked at yet
    EXPECT_TRUE(rec.Active());
    t.sim->st.SimTime += 1;
    rec.Pass(t.io->Clock() + 3, {"c"}, 0, 0, 0);
    EXPECT_FALSE(rec.Active());
    EXPECT_EQ(rec.Failure(), "cannot write the recording " + Path("a.REC") + ": it was deleted or replaced");
    EXPECT_EQ(ReadFile(Path("a.REC")), replaced ? "another\n" : "");
    fs::remove(Path("a.REC"));
  }
}

TEST_F(RecorderFiles, ARecordingReadBackBrokenOffOrEnded) {
  std::string err;
  std::ofstream(Path("cut.REC")) << "seed 3\nwait 10\nkey F1\nwait 2";
  std::optional<Recording> cut = ReadRecording(Path("cut.REC"), err);
  ASSERT_TRUE(cut) << err;
  EXPECT_TRUE(cut->partialLine);
  EXPECT_EQ(cut->wholeLines, 3);
  EXPECT_EQ(cut->text, "seed 3\nwait 10\nkey F1\n");
  EXPECT_EQ(cut->script.seed, 3u);
  EXPECT_FALSE(cut->ended);

  // Ended: replayed up to the pass before the one the End was read in.
  std::ofstream(Path("ended.REC")) << "seed 3\nwait 10\nkey a\nwait 7\ncheckpoint 0123456789abcdef\nkey End\n"
                                      "answer 1 300\nwait 301\n# end of session\n";
  std::optional<Recording> ended = ReadRecording(Path("ended.REC"), err);
  ASSERT_TRUE(ended) << err;
  EXPECT_TRUE(ended->ended);
  EXPECT_EQ(ended->text, "seed 3\nwait 10\nkey a\nwait 7\n");
  EXPECT_EQ(ended->script.commands.size(), 3u);

  // The same with CR LF line ends.
  std::ofstream(Path("crlf.REC")) << "seed 3\r\nwait 10\r\nkey a\r\nwait 7\r\nkey End\r\nanswer 1 300\r\n"
                                     "wait 301\r\n# end of session\r\n";
  std::optional<Recording> crlf = ReadRecording(Path("crlf.REC"), err);
  ASSERT_TRUE(crlf) << err;
  EXPECT_TRUE(crlf->ended);
  EXPECT_EQ(crlf->text, "seed 3\r\nwait 10\r\nkey a\r\nwait 7\r\n");
  EXPECT_EQ(crlf->script.commands.size(), 3u);

  std::ofstream(Path("bad.REC")) << "seed 3\nwait 10\nkey Nothing\n";
  EXPECT_FALSE(ReadRecording(Path("bad.REC"), err));
  EXPECT_EQ(err, Path("bad.REC") + ":3: unknown key 'Nothing'");
  EXPECT_FALSE(ReadRecording(Path("missing.REC"), err));
  EXPECT_EQ(err, "cannot read the recording " + Path("missing.REC") + ": No such file or directory");
}

// Every key the window hands to the simulation has a name in the script.
TEST(ScriptKeyNames, EveryWindowKeyRoundTrips) {
  std::vector<std::string> keys{"\r", "\b", "\t"};
  for (int scan : {kScanF1, kScanF2, kScanF3, kScanF4, kScanF5, kScanF6, kScanF10, kScanHome, kScanUp, kScanPgUp,
                   kScanLeft, kScanRight, kScanEnd, kScanDown, kScanPgDn}) {
    keys.push_back(ScanKey(scan));
  }
  for (char c = ' '; c <= '~'; ++c) keys.push_back(std::string(1, c));
  for (const std::string& key : keys) {
    const std::string name = ScriptKeyName(key);
    ASSERT_FALSE(name.empty()) << static_cast<int>(key.back());
    EXPECT_EQ(name.find_first_of(" #"), std::string::npos) << name;
    EXPECT_EQ(ScriptKeyOfName(name), key) << name;
  }
}

}  // namespace
}  // namespace zolmer
