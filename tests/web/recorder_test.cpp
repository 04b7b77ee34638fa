// A browser session, recorded as the browser back end records it, must replay
// headless to the run that was recorded: the same log and the same state, its
// checkpoints agreeing on the way.
#include "session/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "model/state_dump.h"
#include "session/script.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::ReadFile;
using testing::TempPath;

// Input as the page delivers it, between frames; each pass takes what came
// at its start and reports it, as the browser back end does.
class BrowserLikePlatform final : public HeadlessPlatform {
 public:
  BrowserLikePlatform(std::uint64_t seed, Millis start) : HeadlessPlatform(seed, start) {}

  InputRecorder* recorder = nullptr;
  std::deque<std::string> incoming;
  int liveX = 0;
  int liveY = 0;
  int held = 0;
  int pending = 0;
  std::deque<std::pair<int, Millis>> operatorAnswers;

  void BeginPass() {
    std::vector<std::string> taken(incoming.begin(), incoming.end());
    for (const std::string& key : taken) QueueKey(key);
    incoming.clear();
    SetMouse(liveX, liveY, held | pending);
    pending = 0;
    recorder->Pass(Clock(), taken, liveX, liveY, MouseButtons());
  }

  int MessageBox(int, std::string_view, int, std::string_view) override {
    const auto [button, ms] = operatorAnswers.empty() ? std::pair{2, Millis{0}} : operatorAnswers.front();
    if (!operatorAnswers.empty()) operatorAnswers.pop_front();
    AdvanceClock(ms);
    recorder->Answer(button, ms);
    return button;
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

// Away from the headless default, so a replay that ignored the header's start would differ.
constexpr Millis kSessionStart = 16LL * 3600000 + 23 * 60000 + 20500;

struct LiveRun {
  std::string recording;
  std::string log;
  std::string dump;
};

// A random operator: keys, clicks on boxes and signals, presses anywhere held
// and moved or quick enough to fall between two passes, and END answered
// "Nee" after the box stood open a while; long stretches of nothing between.
LiveRun RecordRandomSession(std::uint64_t seed) {
  const std::string path = TempPath("browser-" + std::to_string(seed) + ".REC");
  unlink(path.c_str());
  BrowserLikePlatform io(seed, kSessionStart);
  Sim sim(io, TempPath("live.LOG"));
  StartUp(sim);
  Recorder recorder;
  std::string err;
  EXPECT_TRUE(recorder.Create(path, err)) << err;
  recorder.Attach(sim);
  recorder.Header("test", "23.12.2026 16:23:20", seed, kSessionStart);
  recorder.ContinueFrom(io.Clock(), 0);
  io.recorder = &recorder;

  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto passes = [&](int n) {
    for (int i = 0; i < n && !io.ExitRequested(); ++i) {
      io.BeginPass();
      RunPass(sim);
    }
  };
  for (int step = 0; step < 400 && !io.ExitRequested(); ++step) {
    switch (pick(6)) {
      case 0:
        io.incoming.push_back(kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))]);
        break;
      case 1: {
        const int s = 1 + pick(kSectionCount);
        io.liveX = sim.st.SectionLabelX[s] + 10;
        io.liveY = sim.st.SectionLabelY[s] + 2;
        io.held = 1;
        passes(1 + pick(3));
        io.held = 0;
        break;
      }
      case 2: {
        // A quick click: down and up before any pass took the press.
        const int g = 1 + pick(kSignalCount);
        io.liveX = sim.st.SignalX[g];
        io.liveY = sim.st.SignalY[g];
        io.pending = 1;
        break;
      }
      case 3:
        io.liveX = pick(kScreenWidth);
        io.liveY = pick(kScreenHeight);
        io.held = pick(4);
        passes(pick(3));
        io.liveX = pick(kScreenWidth);
        io.liveY = pick(kScreenHeight);
        if (pick(2) == 0) io.held = 0;
        break;
      case 4:
        io.incoming.push_back(ScanKey(kScanEnd));
        io.operatorAnswers.push_back({2, pick(5000)});
        break;
      default:
        passes(pick(20000));
        break;
    }
    passes(1 + pick(20));
    io.held = 0;
  }
  passes(1);
  LiveRun run;
  // As the page's download has it: the time since the last line as a last wait.
  run.recording = ReadFile(path) + "wait " + std::to_string(io.Clock() - recorder.LastClock()) + "\n";
  run.dump = StateJson(sim);
  io.CloseFile();
  run.log = ReadFile(sim.logPath);
  unlink(sim.logPath.c_str());
  unlink(path.c_str());
  return run;
}

int LinesStartingWith(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, start.size(), start) == 0) ++n;
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

std::string WithoutFirstLine(const std::string& log) {
  return log.substr(log.find('\n') + 1);
}

struct Replay {
  int status = -1;
  std::string log;
  std::string dump;
};

// As `zolmer --headless --script` runs it: seed and start from the header.
Replay ReplayHeadless(const std::string& recording, std::string& err) {
  Replay replay;
  const std::optional<Script> script = ParseScript("recording", recording, err);
  if (!script) return replay;
  HeadlessPlatform io(script->seed.value_or(0), script->start.value_or(kHeadlessStartClock));
  Sim sim(io, TempPath("replay.LOG"));
  StartUp(sim);
  replay.status = RunScript(sim, io, *script);
  replay.dump = StateJson(sim);
  io.CloseFile();
  replay.log = ReadFile(sim.logPath);
  unlink(sim.logPath.c_str());
  return replay;
}

TEST(BrowserRecording, ReplaysHeadlessToTheSameLogAndStateThroughItsCheckpoints) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const LiveRun live = RecordRandomSession(seed);
    ASSERT_GT(LinesStartingWith(live.log, ""), 10) << "the session did too little to compare";
    const std::string& rec = live.recording;
    EXPECT_TRUE(rec.starts_with(kRecordingMark)) << rec.substr(0, 200);
    EXPECT_NE(rec.find("\nseed " + std::to_string(seed) + "\nstart 16:23:20.500\n"), std::string::npos)
        << rec.substr(0, 200);
    EXPECT_GE(LinesStartingWith(rec, "answer 2 "), 1);
    EXPECT_GE(LinesStartingWith(rec, "checkpoint "), 5) << "a checkpoint each simulated minute";

    std::string err;
    const Replay replay = ReplayHeadless(rec, err);
    ASSERT_TRUE(err.empty()) << err;
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.dump, live.dump);
    EXPECT_EQ(WithoutFirstLine(replay.log), WithoutFirstLine(live.log));
  }
}

// The checkpoints are what catches a replay that went another way, and
// where: a state that differs stops it there.
TEST(BrowserRecording, ACheckpointThatDisagreesStopsTheReplay) {
  const LiveRun live = RecordRandomSession(6);
  for (const std::string edit : {"checkpoint", "start"}) {
    SCOPED_TRACE(edit);
    std::string rec = live.recording;
    const std::size_t at = rec.find("\n" + edit + " ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + 1 + edit.size() + 1;
    if (edit == "start") {
      rec.replace(value, 2, "15");  // the clock is part of the state
    } else {
      rec[value] = rec[value] == '0' ? '1' : '0';
    }
    std::string err;
    EXPECT_EQ(ReplayHeadless(rec, err).status, 2) << err;
  }
}

}  // namespace
}  // namespace zolmer
