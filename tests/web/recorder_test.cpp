// The browser's recording, replayed by the headless script runner, must give
// the run that was recorded: the same log and the same state, pass for pass.
#include "platform/web/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>

#include "frame/main_loop.h"
#include "model/state_dump.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::ReadFile;
using testing::TempPath;

// A live run: input is set straight on the platform, as the page sets it, and
// recorded where a pass reads it, as the browser back end records it.
class RecordedPlatform final : public HeadlessPlatform {
 public:
  explicit RecordedPlatform(std::uint64_t seed) : HeadlessPlatform(seed) {}

  BrowserRecorder recorder;
  Millis passClock = 0;

  std::string ReadKey() override {
    std::string key = HeadlessPlatform::ReadKey();
    if (const auto name = BrowserKeyName(key)) recorder.Key(passClock, *name);
    return key;
  }
  int MouseButtons() override {
    const int buttons = HeadlessPlatform::MouseButtons();
    recorder.Buttons(passClock, buttons, HeadlessPlatform::MouseX(), HeadlessPlatform::MouseY());
    return buttons;
  }
  int MouseX() override {
    recorder.Position(passClock, HeadlessPlatform::MouseX(), HeadlessPlatform::MouseY());
    return HeadlessPlatform::MouseX();
  }
  int MouseY() override {
    recorder.Position(passClock, HeadlessPlatform::MouseX(), HeadlessPlatform::MouseY());
    return HeadlessPlatform::MouseY();
  }
  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override {
    const Millis before = Clock();
    const int answer = HeadlessPlatform::MessageBox(icon, text, defaultButton, buttons);
    recorder.Answer(passClock, answer, Clock() - before);
    return answer;
  }
};

const std::array<std::string, 22> kKeys{ScanKey(kScanF1),
                                        ScanKey(kScanF2),
                                        ScanKey(kScanF3),
                                        ScanKey(kScanF5),
                                        ScanKey(kScanF6),
                                        ScanKey(kScanHome),
                                        ScanKey(kScanUp),
                                        ScanKey(kScanDown),
                                        ScanKey(kScanPgUp),
                                        ScanKey(kScanPgDn),
                                        " ",
                                        "/",
                                        "k",
                                        "a",
                                        "s",
                                        "d",
                                        "f",
                                        ".",
                                        "]",
                                        "1",
                                        "5",
                                        "0"};

// A random operator: keys, clicks on boxes, signals and anywhere, held and
// quick presses of either or both buttons, and END answered "Nee".
std::string RecordRandomSession(std::uint64_t seed, std::string& log, std::string& dump) {
  RecordedPlatform io(seed);
  Sim sim(io, TempPath("live.LOG"));
  StartUp(sim);
  io.recorder.Begin("test", seed, io.Clock(), io.Clock());
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto passes = [&](int n) {
    for (int i = 0; i < n && !io.ExitRequested(); ++i) {
      io.passClock = io.Clock();
      RunPass(sim);
    }
  };
  for (int step = 0; step < 400 && !io.ExitRequested(); ++step) {
    switch (pick(6)) {
      case 0:
        io.QueueKey(kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))]);
        break;
      case 1: {
        const int s = 1 + pick(kSectionCount);
        io.SetMouse(sim.st.SectionLabelX[s] + 10, sim.st.SectionLabelY[s] + 2, 1);
        passes(1 + pick(3));
        io.SetMouse(sim.st.SectionLabelX[s] + 10, sim.st.SectionLabelY[s] + 2, 0);
        break;
      }
      case 2: {
        const int g = 1 + pick(kSignalCount);
        io.SetMouse(sim.st.SignalX[g], sim.st.SignalY[g], 1);
        break;
      }
      case 3:
        // Anywhere, with any buttons; moved on while held, or not pressed at all.
        io.SetMouse(pick(kScreenWidth), pick(kScreenHeight), pick(4));
        passes(pick(3));
        io.SetMouse(pick(kScreenWidth), pick(kScreenHeight), pick(2) == 0 ? 0 : io.HeadlessPlatform::MouseButtons());
        break;
      case 4:
        io.QueueKey(ScanKey(kScanEnd));
        io.QueueAnswer(2, pick(5000));
        break;
      default:
        passes(pick(3000));
        break;
    }
    passes(1 + pick(20));
    io.SetMouse(io.HeadlessPlatform::MouseX(), io.HeadlessPlatform::MouseY(), 0);
  }
  passes(1);
  const std::string recording =
      io.recorder.Text() + "wait " + std::to_string(io.Clock() - io.recorder.LastClock()) + "\n";
  dump = StateJson(sim);
  io.CloseFile();
  log = ReadFile(sim.logPath);
  unlink(sim.logPath.c_str());
  return recording;
}

std::string WithoutFirstLine(const std::string& log) {
  return log.substr(log.find('\n') + 1);
}

TEST(BrowserRecording, ReplaysHeadlessToTheSameLogAndState) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string liveLog, liveDump;
    const std::string recording = RecordRandomSession(seed, liveLog, liveDump);
    ASSERT_GT(std::count(liveLog.begin(), liveLog.end(), '\n'), 10) << "the session did too little to compare";

    std::string err;
    const std::optional<Script> script = ParseScript("recording", recording, err);
    ASSERT_TRUE(script) << err << "\n" << recording;
    HeadlessPlatform io(seed);
    Sim sim(io, TempPath("replay.LOG"));
    StartUp(sim);
    EXPECT_EQ(RunScript(sim, io, *script), 0);
    EXPECT_EQ(StateJson(sim), liveDump);
    io.CloseFile();
    EXPECT_EQ(WithoutFirstLine(ReadFile(sim.logPath)), WithoutFirstLine(liveLog));
    unlink(sim.logPath.c_str());
  }
}

TEST(BrowserRecording, NamesOnlyKeysTheScriptCanSay) {
  struct Case {
    std::string key;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {ScanKey(kScanF1), "F1"},
      {ScanKey(kScanPgDn), "PgDn"},
      {ScanKey(kScanF4), std::nullopt},
      {ScanKey(kScanF9), std::nullopt},
      {" ", "Space"},
      {"k", "k"},
      {"]", "]"},
      {"#", std::nullopt},
      {"\r", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserKeyName(c.key), c.name) << "key of " << c.key.size() << " bytes";
}

TEST(BrowserRecording, WritesEachInputAtItsPassWithWaitsBetween) {
  BrowserRecorder r;
  r.Begin("1.0", 42, 59000000, 1000);
  r.Key(1000, "F1");
  r.Buttons(1500, 1, 10, 20);
  r.Buttons(1501, 1, 10, 20);  // unchanged: nothing
  r.Buttons(1502, 1, 11, 20);  // moved while held
  r.Buttons(1503, 0, 11, 20);
  r.Position(1503, 11, 20);  // where the replay has it already: nothing
  r.Position(1600, 30, 40);  // read with no button held
  r.Answer(1700, 2, 1234);
  EXPECT_EQ(r.Text(),
            "# Zolmer session recorded in the browser by version 1.0\n"
            "# seed 42\n"
            "# start 16:23:20.000\n"
            "# replay: zolmer --headless --script FILE --seed 42\n"
            "key F1\n"
            "wait 500\nhold left 10 20\n"
            "wait 2\nhold left 11 20\n"
            "wait 1\nrelease\n"
            "wait 97\nhold left 30 40\nrelease\n"
            "wait 100\nanswer 2 1234\n");
  EXPECT_EQ(r.LastClock(), 1700);
}

}  // namespace
}  // namespace zolmer
