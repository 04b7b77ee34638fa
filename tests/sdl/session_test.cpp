// Window sessions driven by synthetic SDL events on the dummy video driver:
// what the window records replays headless to the same log; a session killed
// mid-way resumes; the pause and speed keys stay outside the simulation.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/headless/headless_driver.h"
#include "frontends/window/sdl_platform.h"
#include "frontends/window/window.h"
#include "model/state_dump.h"
#include "session/script.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The log without its first and last lines, the two with the computer's date.
std::vector<std::string> LogBody(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  while (!lines.empty() && (lines.back().empty() || lines.back() == "\r")) lines.pop_back();
  std::vector<std::string> body;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool dated = lines[i].find(" Begin programma.") != std::string::npos ||
                       lines[i].find(" Einde programma.") != std::string::npos;
    if (!dated) body.push_back(lines[i]);
  }
  return body;
}

void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  SDL_PushEvent(&event);
}

void PushClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void PushButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// A list of things to do at simulated milliseconds after the first look for
// events; box answers wait for the box.
class Plan {
 public:
  Plan& At(Millis offset, std::function<void()> action) {
    steps_.push_back({offset, false, std::move(action), {}});
    return *this;
  }
  Plan& Key(Millis offset, SDL_Keycode key) {
    return At(offset, [key] { PushKey(key); });
  }
  Plan& Text(Millis offset, const char* text) {
    return At(offset, [text] { PushText(text); });
  }
  // Down in one look, up in a later one: a click the passes can see.
  Plan& Click(Millis offset, int x, int y) {
    At(offset, [x, y] { PushButton(SDL_MOUSEBUTTONDOWN, x, y); });
    return At(offset + 20, [x, y] { PushButton(SDL_MOUSEBUTTONUP, x, y); });
  }
  Plan& Answer(const char* letter) {
    steps_.push_back({0, true, [letter] { PushText(letter); }, {}});
    return *this;
  }
  // A key at the first look after the step before where ready holds, clock
  // or not: for keys given while paused, or after a rewind took the clock back.
  Plan& When(std::function<bool(const SdlPlatform&)> ready, SDL_Keycode key) {
    steps_.push_back({0, false, [key] { PushKey(key); }, std::move(ready)});
    return *this;
  }

  void operator()(const Platform& io, bool boxOpen) {
    // What is given during a resume's catch-up is dropped: the plan is for the
    // session that follows it.
    if (dynamic_cast<const SdlPlatform&>(io).Source() == InputSource::kCatchUp) return;
    if (!started_) {
      start_ = io.Clock();
      started_ = true;
    }
    if (next_ >= steps_.size()) return;
    Step& step = steps_[next_];
    // A pass between two steps takes the first before the second comes,
    // however late a slow build runs.
    const bool passed = io.Clock() > lastFired_ + 1;
    const bool due =
        step.ready ? step.ready(dynamic_cast<const SdlPlatform&>(io)) : passed && io.Clock() - start_ >= step.offset;
    if (step.forBox ? boxOpen : (!boxOpen && due)) {
      step.action();
      lastFired_ = io.Clock();
      ++next_;
    }
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  struct Step {
    Millis offset;
    bool forBox;
    std::function<void()> action;
    std::function<bool(const SdlPlatform&)> ready;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool started_ = false;
  Millis start_ = 0;
  Millis lastFired_ = -2;
};

// Section 18 holds a starting train that a route to section 30 lets go; the
// number windows of the two are clicked at these points.
constexpr int kSection18X = 196, kSection18Y = 102;
constexpr int kSection30X = 416, kSection30Y = 74;
// The "Communicatie" tab label and the confirm button on it.
constexpr int kCommTabX = 450, kCommTabY = 260;
constexpr int kConfirmX = 262, kConfirmY = 455;

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("zolmer_session_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.scale = 1;
    options.mute = true;
    options.speed = 50;
    options.seedGiven = true;
    options.seed = 7;
    options.logPath = (dir / "ZOLMER.LOG").string();
    options.version = "test";
  }
  void TearDown() override {
    if (!HasFailure() && getenv("KEEP") == nullptr) fs::remove_all(dir);
  }

  int Window(Plan& plan) {
    return RunWindow(options, [&plan](const Platform& io, bool boxOpen) { plan(io, boxOpen); });
  }
  // The recording run headless, its log beside it.
  int ReplayHeadless(const fs::path& recording, const fs::path& log) {
    return RunHeadless(recording.string(), std::nullopt, log.string());
  }

  fs::path dir;
  WindowOptions options;
};

TEST_F(WindowSession, RecordingReplaysHeadlessToTheSameLog) {
  options.speed = 100;
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Click(3000, kSection18X, kSection18Y)
      .Click(4000, kSection30X, kSection30Y)
      .Click(200000, kCommTabX, kCommTabY)  // the first call rings 120 to 175 s after the start
      .Click(202000, kConfirmX, kConfirmY)
      .Key(205000, SDLK_END)
      .Answer("n")
      .Text(210000, "/")
      .Key(215000, SDLK_END)
      .Answer("j");
  ASSERT_EQ(Window(plan), 0);
  ASSERT_TRUE(plan.Done());

  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  EXPECT_TRUE(rec.starts_with("# zolmer test session")) << rec;
  EXPECT_NE(rec.find("\nseed 7\nstart "), std::string::npos);
  EXPECT_NE(rec.find("\nkey F1\n"), std::string::npos);
  EXPECT_NE(rec.find("\nhold left 196 102\n"), std::string::npos);
  EXPECT_NE(rec.find("\nanswer 2 "), std::string::npos);
  EXPECT_NE(rec.find("\nanswer 1 "), std::string::npos);
  EXPECT_NE(rec.find("\ncheckpoint "), std::string::npos);
  EXPECT_TRUE(rec.ends_with("\n# end of session\n"));

  const std::vector<std::string> window = LogBody(dir / "ZOLMER.LOG");
  ASSERT_GT(window.size(), 3u);
  EXPECT_NE(ReadFile(dir / "ZOLMER.LOG").find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos);
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), window);
  // The headless replay also ends the log, as the window did.
  EXPECT_NE(ReadFile(dir / "replay.log").find(" Einde programma."), std::string::npos);

  // A second session keeps the first recording under a dated name.
  Plan quit;
  quit.Key(100, SDLK_END).Answer("j");
  ASSERT_EQ(Window(quit), 0);
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZOLMER.20") && name.ends_with(".REC")) {
      ++kept;
      EXPECT_EQ(ReadFile(entry.path()), rec);
    }
  }
  EXPECT_EQ(kept, 1);
}

// An edited input makes the state differ at the first checkpoint after it.
TEST_F(WindowSession, AnEditedRecordingStopsAtTheFirstCheckpointAfterTheEdit) {
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Click(3000, kSection18X, kSection18Y)
      .Click(4000, kSection30X, kSection30Y)
      .Key(130000, SDLK_END)
      .Answer("j");
  ASSERT_EQ(Window(plan), 0);
  std::string rec = ReadFile(dir / "ZOLMER.REC");
  // The route is asked to another section: the trains go another way.
  const std::size_t click = rec.find("hold left 416 74");
  ASSERT_NE(click, std::string::npos);
  rec.replace(click, 16, "hold left 196 102");
  const std::size_t checkpoint = rec.find("\ncheckpoint ", click);
  ASSERT_NE(checkpoint, std::string::npos);
  const long line = std::count(rec.begin(), rec.begin() + static_cast<long>(checkpoint) + 1, '\n') + 1;
  std::ofstream(dir / "edited.REC", std::ios::binary) << rec;

  testing::internal::CaptureStderr();
  EXPECT_EQ(ReplayHeadless(dir / "edited.REC", dir / "edited.log"), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find((dir / "edited.REC").string() + ":" + std::to_string(line) +
                     ": the state differs from the recording here"),
            std::string::npos)
      << err;
}

// Killed at any moment, a session resumes from its recording and goes on
// recording into it; the whole of it then replays to the log of the end.
TEST_F(WindowSession, KilledSessionResumesAndReplaysWhole) {
  const fs::path rec = dir / "ZOLMER.REC";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Plan plan;
    plan.Key(2000, SDLK_F1).Click(3000, kSection18X, kSection18Y).Click(4000, kSection30X, kSection30Y);
    Window(plan);
    _exit(0);
  }
  // Killed once the route is recorded and a checkpoint after it.
  const auto deadline = Wall::now() + std::chrono::seconds(60);
  while (Wall::now() < deadline) {
    const std::string text = ReadFile(rec);
    const std::size_t click = text.find("hold left 416 74");
    if (click != std::string::npos && text.find("checkpoint", click) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string killed = ReadFile(rec);
  ASSERT_NE(killed.find("hold left 416 74"), std::string::npos);
  ASSERT_EQ(killed.find("# end of session"), std::string::npos);

  options.resume = true;
  Plan more;
  more.Text(2000, "/").Key(4000, SDLK_END).Answer("n").Key(6000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(more), 0);
  const std::string resumed = ReadFile(rec);
  ASSERT_TRUE(resumed.starts_with(killed.substr(0, killed.rfind('\n') + 1)));
  EXPECT_NE(resumed.find("\nkey /\n", killed.size() - 1), std::string::npos);

  const std::vector<std::string> window = LogBody(dir / "ZOLMER.LOG");
  EXPECT_NE(ReadFile(dir / "ZOLMER.LOG").find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos);
  ASSERT_EQ(ReplayHeadless(rec, dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), window);
}

// A session ended with END and "Ja" resumes from just before the question:
// nothing is asked, and the log gets its end line only from the new END.
TEST_F(WindowSession, EndedSessionResumesBeforeItsQuitQuestion) {
  Plan plan;
  plan.Key(2000, SDLK_F1).Click(3000, kSection18X, kSection18Y).Key(5000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(plan), 0);
  const std::string ended = ReadFile(dir / "ZOLMER.REC");

  options.resume = true;
  Plan more;
  more.Click(1000, kSection30X, kSection30Y).Key(3000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(more), 0);
  ASSERT_TRUE(more.Done());
  const std::string resumed = ReadFile(dir / "ZOLMER.REC");
  // The first quit is gone from the recording, which was kept as it was.
  auto count = [&resumed](const std::string& what) {
    int n = 0;
    for (std::size_t at = resumed.find(what); at != std::string::npos; at = resumed.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("# end of session"), 1) << resumed;
  EXPECT_EQ(count("answer 1 "), 1) << resumed;
  EXPECT_NE(resumed.find("hold left 416 74"), std::string::npos);
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".REC" && ReadFile(entry.path()) == ended) kept = true;
  }
  EXPECT_TRUE(kept);
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
  EXPECT_NE(ReadFile(dir / "ZOLMER.LOG").find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos);
}

// Killed right after END and "Nee" (the answer is the last line, no pass
// after it): the resume answers that question from the recording, asks
// nothing, and the recording goes on replaying to the same log.
TEST_F(WindowSession, KilledJustAfterNeeResumesWithoutAskingAgain) {
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Click(3000, kSection18X, kSection18Y)
      .Key(5000, SDLK_END)
      .Answer("n")
      .Key(8000, SDLK_END)
      .Answer("j");
  ASSERT_EQ(Window(plan), 0);
  std::string rec = ReadFile(dir / "ZOLMER.REC");
  const std::size_t nee = rec.find("\nanswer 2 ");
  ASSERT_NE(nee, std::string::npos) << rec;
  rec.resize(rec.find('\n', nee + 1) + 1);
  ASSERT_TRUE(rec.ends_with("\nkey End\n" + rec.substr(nee + 1))) << rec;
  std::ofstream(dir / "ZOLMER.REC", std::ios::binary | std::ios::trunc) << rec;

  options.resume = true;
  int questions = 0;
  bool endSent = false;
  Plan more;
  more.Click(1000, kSection30X, kSection30Y).At(4000, [&endSent] {
    PushKey(SDLK_END);
    endSent = true;
  });
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    if (boxOpen) {
      if (endSent) {
        PushText("j");
      } else {
        ++questions;  // a question nobody asked for: say no, as before
        PushText("n");
      }
      return;
    }
    more(io, boxOpen);
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(questions, 0);
  const std::string resumed = ReadFile(dir / "ZOLMER.REC");
  ASSERT_TRUE(resumed.starts_with(rec));
  EXPECT_EQ(resumed.find("\nanswer 2 ", nee + 1), std::string::npos) << resumed;
  EXPECT_NE(ReadFile(dir / "ZOLMER.LOG").find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos);
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
  EXPECT_NE(ReadFile(dir / "replay.log").find(" Einde programma."), std::string::npos);
}

// A recording that can no longer be written (here: a file size limit, as a
// full disk would) is said once in the window and in the log; the session
// goes on and ends normally.
TEST_F(WindowSession, AFailingRecordingIsReportedOnceAndTheSessionGoesOn) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 600;  // the log stays below it, the recording of 60 keys does not
  setrlimit(RLIMIT_FSIZE, &small);
  int sent = 0;
  int notices = 0;
  bool quitSent = false;
  bool noticeOpen = false;
  Millis start = -1;
  testing::internal::CaptureStderr();
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    if (start < 0) start = io.Clock();
    if (boxOpen) {
      if (!quitSent) {
        if (!noticeOpen) ++notices;
        noticeOpen = true;
        PushKey(SDLK_RETURN);
      } else {
        PushText("j");
      }
      return;
    }
    noticeOpen = false;
    if (sent < 60 && io.Clock() - start >= 100 * sent) {
      PushKey(SDLK_UP);  // scrolls the plan: nothing for the log
      ++sent;
    } else if (sent == 60 && !quitSent) {
      PushKey(SDLK_END);
      quitSent = true;
    }
  });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(notices, 1);
  const std::string log = ReadFile(dir / "ZOLMER.LOG");
  EXPECT_NE(log.find("; Bericht: De sessie wordt niet meer opgenomen: cannot write the recording " +
                     (dir / "ZOLMER.REC").string() + ": File too large."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Einde programma."), std::string::npos);
  EXPECT_NE(err.find("De sessie wordt niet meer opgenomen"), std::string::npos) << err;
  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  EXPECT_TRUE(rec.starts_with("# zolmer test session"));
  EXPECT_LE(rec.size(), 600u);
}

// A recording deleted while the session runs is said once, at the next
// checkpoint, as a failed write is; the session goes on and ends normally.
TEST_F(WindowSession, ADeletedRecordingIsReportedOnce) {
  int notices = 0;
  bool deleted = false;
  bool quitSent = false;
  bool noticeOpen = false;
  Millis start = -1;
  testing::internal::CaptureStderr();
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    if (start < 0) start = io.Clock();
    if (boxOpen) {
      if (!quitSent) {
        if (!noticeOpen) ++notices;
        noticeOpen = true;
        PushKey(SDLK_RETURN);
      } else {
        PushText("j");
      }
      return;
    }
    noticeOpen = false;
    if (!deleted && io.Clock() - start >= 1000) {
      fs::remove(dir / "ZOLMER.REC");
      deleted = true;
    } else if (!quitSent && io.Clock() - start >= 130000) {  // two checkpoints later
      PushKey(SDLK_END);
      quitSent = true;
    }
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(notices, 1);
  const std::string log = ReadFile(dir / "ZOLMER.LOG");
  EXPECT_NE(log.find("; Bericht: De sessie wordt niet meer opgenomen: cannot write the recording " +
                     (dir / "ZOLMER.REC").string() + ": it was deleted or replaced."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Einde programma."), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "ZOLMER.REC"));
}

// While paused nothing of the screen and the clock moves, and neither the
// pause nor the speed keys are recorded.
TEST_F(WindowSession, PauseKeepsScreenAndClockStill) {
  struct Seen {
    bool pausedOnce = false;
    Millis pausedClock = 0;
    std::vector<std::uint8_t> pixels;  // of the screen when the pause took hold
    std::array<Rgb, 16> palette{};
    Wall::time_point pausedAt;
    int lookedWhilePaused = 0;
    bool changed = false;
    std::string pausedTitle;
    Millis clockAfter = -1;
    double speedAfterF8 = 0;
    std::string fastTitle;
  } seen;
  Plan plan;
  plan.Key(1000, SDLK_PAUSE);
  Plan after;
  after.Key(0, SDLK_F8).Key(2000, SDLK_END).Answer("j");
  bool unpaused = false;
  bool unpausePushed = false;
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    const auto& sdl = dynamic_cast<const SdlPlatform&>(io);
    if (!plan.Done()) return plan(io, boxOpen);
    if (!seen.pausedOnce && !sdl.Paused()) return;  // the pause key not handled yet
    if (sdl.Paused()) {
      if (!seen.pausedOnce) {
        seen.pausedOnce = true;
        seen.pausedClock = io.Clock();
        seen.pixels.assign(io.screen.Pixels().begin(), io.screen.Pixels().end());
        seen.palette = io.screen.Palette();
        seen.pausedAt = Wall::now();
        seen.pausedTitle = SDL_GetWindowTitle(SDL_GetWindowFromID(1));
      }
      ++seen.lookedWhilePaused;
      seen.changed = seen.changed || io.Clock() != seen.pausedClock ||
                     !std::equal(seen.pixels.begin(), seen.pixels.end(), io.screen.Pixels().begin()) ||
                     io.screen.Palette() != seen.palette;
      // Long enough for a blink and a clock tick; then F9 takes the pause off.
      if (!unpausePushed && Wall::now() - seen.pausedAt > std::chrono::milliseconds(700)) {
        PushKey(SDLK_F9);
        unpausePushed = true;
      }
      return;
    }
    if (!unpaused) {
      unpaused = true;
      seen.clockAfter = io.Clock();
    }
    after(io, boxOpen);
    if (after.Done() && seen.speedAfterF8 == 0) {
      seen.speedAfterF8 = sdl.Speed();
      seen.fastTitle = SDL_GetWindowTitle(SDL_GetWindowFromID(1));
    }
  });
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(seen.pausedOnce);
  EXPECT_GT(seen.lookedWhilePaused, 3);
  EXPECT_FALSE(seen.changed);
  EXPECT_EQ(seen.pausedTitle, "Zolmer  x50  PAUZE");
  // The time of the pause does not count: at speed 50, 0.7 s would be 35 s.
  EXPECT_LT(seen.clockAfter - seen.pausedClock, 5000);
  EXPECT_EQ(seen.speedAfterF8, 64);  // the power of two above 50
  EXPECT_EQ(seen.fastTitle, "Zolmer  x64");
  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  EXPECT_EQ(rec.find("key F9"), std::string::npos);
  EXPECT_EQ(rec.find("key F8"), std::string::npos);
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
}

// The boxes a session opens: where each opened from, and whether something
// other than the answer given closed it.
struct BoxSeen {
  InputSource source;
  bool paused;
  bool closedByItself;
};

// Answers each box with the next of answers a few looks after it opened,
// pushing a close into it first; before, between and after the boxes, trigger
// says what to do. A session that opens no box for 8 s of the wall gets an End
// (and F9 first, when paused), so that a fault ends the run.
class QuitDriver {
 public:
  using Trigger = std::function<void(const SdlPlatform& io, Millis sinceStart, int boxesSoFar)>;
  QuitDriver(std::vector<const char*> answers, Trigger trigger)
      : answers_(std::move(answers)), trigger_(std::move(trigger)), lastBox_(Wall::now()) {}

  void operator()(const Platform& platform, bool boxOpen) {
    const auto& io = dynamic_cast<const SdlPlatform&>(platform);
    if (start_ < 0) start_ = io.Clock();
    if (boxOpen) {
      if (!open_) boxes.push_back({io.Source(), io.Paused(), false});
      open_ = true;
      ++looks_;
      // A close asks nothing more and answers nothing; once the boxes are more
      // than expected, "Ja" ends the run.
      if (looks_ == 1) boxes.size() <= answers_.size() ? PushClose() : PushText("j");
      if (looks_ == 4 && boxes.size() <= answers_.size()) PushText(answers_[boxes.size() - 1]);
      return;
    }
    if (open_) {
      if (looks_ < 4) boxes.back().closedByItself = true;
      open_ = false;
      looks_ = 0;
      lastBox_ = Wall::now();
    }
    if (Wall::now() - lastBox_ > std::chrono::seconds(8)) {
      if (io.Paused()) PushKey(SDLK_F9);
      PushKey(SDLK_END);
      lastBox_ = Wall::now();
      return;
    }
    trigger_(io, io.Clock() - start_, static_cast<int>(boxes.size()));
  }

  std::vector<BoxSeen> boxes;

 private:
  std::vector<const char*> answers_;
  Trigger trigger_;
  Millis start_ = -1;
  bool open_ = false;
  int looks_ = 0;
  Wall::time_point lastBox_;
};

// The close button and End ask one question in every state: while playing,
// while paused (at once, the time of the box not counted) and during a
// replay; a close over the question answers nothing.
TEST_F(WindowSession, QuitIsAskedOnceInEveryState) {
  // A session to replay, ending with END and "Ja" 20 s after the start.
  Plan recorded;
  recorded.Key(2000, SDLK_F1).Click(3000, kSection18X, kSection18Y).Key(20000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(recorded), 0);
  fs::rename(dir / "ZOLMER.REC", dir / "recorded.REC");

  struct Case {
    const char* name;
    std::string replay;
    QuitDriver::Trigger trigger;
    std::vector<BoxSeen> boxes;
    int endKeys;  // recorded by the session itself
  };
  const InputSource op = InputSource::kOperator;
  const InputSource replay = InputSource::kReplay;
  int step = 0;  // what the trigger has done
  Millis next = 0;
  std::vector<Case> cases;
  cases.push_back({"two closes while playing",
                   "",
                   [&](const SdlPlatform&, Millis since, int boxes) {
                     if (step == 0 && since >= 1000) {
                       PushClose();
                       PushClose();
                       step = 1;
                     }
                     if (step == 1 && boxes == 1) {
                       next = since + 1000;
                       step = 2;
                     }
                     if (step == 2 && since >= next) {
                       PushKey(SDLK_END);
                       step = 3;
                     }
                   },
                   {{op, false, false}, {op, false, false}},
                   2});
  cases.push_back({"End and a close while paused",
                   "",
                   [&](const SdlPlatform& io, Millis since, int boxes) {
                     if (step == 0 && since >= 1000) {
                       PushKey(SDLK_PAUSE);
                       step = 1;
                     }
                     if (step == 1 && io.Paused()) {
                       PushKey(SDLK_END);
                       PushClose();
                       step = 2;
                     }
                     // Still paused after "Nee": F9, then End.
                     if (step == 2 && boxes == 1 && io.Paused()) {
                       PushKey(SDLK_F9);
                       step = 3;
                     }
                     if (step == 3 && !io.Paused()) {
                       PushKey(SDLK_END);
                       step = 4;
                     }
                   },
                   {{op, true, false}, {op, false, false}},
                   2});
  cases.push_back({"End, then a close, during a replay",
                   "recorded.REC",
                   [&](const SdlPlatform& io, Millis since, int boxes) {
                     if (io.Source() != replay) return;
                     if (step == 0 && since >= 3000) {
                       PushKey(SDLK_END);
                       step = 1;
                     }
                     if (step == 1 && boxes == 1) {
                       next = since + 2000;
                       step = 2;
                     }
                     if (step == 2 && since >= next) {
                       PushClose();
                       step = 3;
                     }
                   },
                   {{replay, false, false}, {replay, false, false}},
                   0});

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    step = 0;
    options.replayPath = c.replay.empty() ? "" : (dir / c.replay).string();
    options.speed = c.replay.empty() ? 50 : 5;
    QuitDriver driver({"n", "j"}, c.trigger);
    ASSERT_EQ(RunWindow(options, [&driver](const Platform& io, bool boxOpen) { driver(io, boxOpen); }), 0);
    EXPECT_EQ(driver.boxes.size(), c.boxes.size());
    if (driver.boxes.size() != c.boxes.size()) continue;
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(driver.boxes[i].source, c.boxes[i].source);
      EXPECT_EQ(driver.boxes[i].paused, c.boxes[i].paused);
      EXPECT_FALSE(driver.boxes[i].closedByItself);
    }
    const std::string log = ReadFile(dir / "ZOLMER.LOG");
    EXPECT_NE(log.find(" Einde programma."), std::string::npos);
    if (!c.replay.empty()) continue;
    const std::string rec = ReadFile(dir / "ZOLMER.REC");
    EXPECT_EQ(Count(rec, "\nkey End\n"), c.endKeys) << rec;
    EXPECT_EQ(Count(rec, "\nanswer "), c.endKeys) << rec;
    // The question asked while paused stood for no time of the clock.
    if (c.boxes[0].paused) {
      EXPECT_NE(rec.find("\nanswer 2 0\n"), std::string::npos) << rec;
    }
    ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
    EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
  }
}

// Every plan line deleted: the title says the plan is complete (the screen
// is the simulation's alone), and after "Ja" the report is beside the log.
TEST_F(WindowSession, AnEmptiedPlanIsCompleteAndJaLeavesTheReportBesideTheLog) {
  options.speed = 100;
  Plan plan;
  plan.Click(1000, 40, 253);
  // Row 1, twice (the first may only acknowledge an arrival), then "WIS REGEL",
  // until the title says the plan is complete: a click the paced window takes
  // while a train enters may only acknowledge it, so the count varies.
  Millis t = 2000;
  for (int line = 0; line < 400; ++line, t += 300) {
    plan.Click(t, 100, 322).Click(t + 100, 100, 322).Click(t + 200, 550, 312);
  }
  Plan quit;
  quit.Key(500, SDLK_END).Answer("j");
  std::vector<std::string> titles;
  ::testing::internal::CaptureStderr();
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    const std::string title = dynamic_cast<const SdlPlatform&>(io).Title();
    if (titles.empty() || titles.back() != title) titles.push_back(title);
    if (title.ends_with("plan complete")) {
      quit(io, boxOpen);
    } else if (!plan.Done()) {
      plan(io, boxOpen);
    } else {
      quit(io, boxOpen);
    }
  });
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(quit.Done());
  EXPECT_EQ(titles.front(), "Zolmer  x100");
  EXPECT_EQ(titles.back(), "Zolmer  x100  plan complete");
  EXPECT_EQ(said, "zolmer: the shift report is in " + (dir / "ZOLMER.html").string() + "\n");
  const std::string html = ReadFile(dir / "ZOLMER.html");
  EXPECT_NE(html.find("<h1>Zolmer signal box: shift report</h1>"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>Recording</th><td>" + (dir / "ZOLMER.REC").string() + "</td></tr>"), std::string::npos);
  EXPECT_GE(Count(html, "<td>deleted</td>"), 90);
  EXPECT_EQ(Count(html, "<td>yes</td>"), 0);
}

// What is given while a resume catches up (the window still black) is not for
// the simulation: it is dropped, and the title says the catch-up is running.
TEST_F(WindowSession, InputDuringACatchUpIsDroppedAndTheTitleSaysSo) {
  options.speed = 100;
  Plan plan;
  plan.Key(2000, SDLK_F1).Click(3000, kSection18X, kSection18Y).Key(100000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(plan), 0);

  options.resume = true;
  std::string firstTitle;
  Plan more;
  more.Key(1000, SDLK_END).Answer("j");
  ASSERT_EQ(RunWindow(options,
                      [&](const Platform& io, bool boxOpen) {
                        if (firstTitle.empty()) {
                          // The first look of the resumed session: F1, "/" and two clicks.
                          firstTitle = dynamic_cast<const SdlPlatform&>(io).Title();
                          PushKey(SDLK_F1);
                          PushText("/");
                          PushButton(SDL_MOUSEBUTTONDOWN, kSection30X, kSection30Y);
                          PushButton(SDL_MOUSEBUTTONUP, kSection30X, kSection30Y);
                          PushButton(SDL_MOUSEBUTTONDOWN, kSection18X, kSection18Y);
                          PushButton(SDL_MOUSEBUTTONUP, kSection18X, kSection18Y);
                          return;
                        }
                        more(io, boxOpen);
                      }),
            0);
  ASSERT_TRUE(more.Done());
  EXPECT_EQ(firstTitle, "Zolmer  x100  (inhalen)");
  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  EXPECT_EQ(Count(rec, "\nkey F1\n"), 1) << rec;
  EXPECT_EQ(Count(rec, "\nkey /\n"), 0) << rec;
  EXPECT_EQ(Count(rec, "\nhold left "), 1) << rec;
  const std::string log = ReadFile(dir / "ZOLMER.LOG");
  EXPECT_EQ(log.find("RIJWEG : ingesteld"), std::string::npos) << log;
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
}

// A catch-up that takes longer than catchUpProgressAfterSeconds (here at
// once) says in the title how far it has come, rising, and the title is the
// live one again when it is done.
TEST_F(WindowSession, ALongCatchUpShowsItsProgressInTheTitle) {
  options.speed = 100;
  Plan plan;
  plan.Key(2000, SDLK_F1).Click(3000, kSection18X, kSection18Y).Key(150000, SDLK_END).Answer("j");
  ASSERT_EQ(Window(plan), 0);

  options.resume = true;
  options.catchUpProgressAfterSeconds = 0;
  std::vector<int> percents;
  std::string unexpected;
  std::string liveTitle;
  Plan more;
  more.Key(1000, SDLK_END).Answer("j");
  ASSERT_EQ(RunWindow(options,
                      [&](const Platform& io, bool boxOpen) {
                        const auto& window = dynamic_cast<const SdlPlatform&>(io);
                        const std::string title = window.Title();
                        if (window.Source() == InputSource::kCatchUp) {
                          int percent = -1;
                          char tail = 0;
                          if (std::sscanf(title.c_str(), "Zolmer  x100  (inhalen %d %%%c", &percent, &tail) == 2 &&
                              tail == ')') {
                            percents.push_back(percent);
                          } else if (title != "Zolmer  x100  (inhalen)") {
                            unexpected = title;
                          }
                          return;
                        }
                        if (liveTitle.empty()) liveTitle = title;
                        more(io, boxOpen);
                      }),
            0);
  EXPECT_EQ(unexpected, "");
  ASSERT_GE(percents.size(), 3U);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_LT(percents.front(), 50);
  EXPECT_GT(percents.back(), 50);
  EXPECT_LE(percents.back(), 99);
  EXPECT_EQ(liveTitle, "Zolmer  x100");
}

// While playing with no input, the recording still learns the clock once a
// wall second: killed, a session resumes at most a wall second before the kill
// (10 s of the clock at speed 10), and the whole replays to the same log.
TEST_F(WindowSession, AKilledSessionResumesWithinAWallSecondOfTheKill) {
  options.speed = 10;
  const fs::path rec = dir / "ZOLMER.REC";
  // The child's clock at its last look at the window, and at its first.
  auto* shared = static_cast<Millis*>(
      mmap(nullptr, 2 * sizeof(Millis), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  shared[0] = shared[1] = -1;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunWindow(options, [shared](const Platform& io, bool) {
      if (shared[1] < 0) shared[1] = io.Clock();
      shared[0] = io.Clock();
    });
    _exit(0);
  }
  const auto deadline = Wall::now() + std::chrono::seconds(60);
  while (Wall::now() < deadline && (shared[1] < 0 || shared[0] - shared[1] < 25000)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const Millis killedAt = shared[0];
  ASSERT_GE(killedAt - shared[1], 25000);
  munmap(shared, 2 * sizeof(Millis));
  const std::string killed = ReadFile(rec);
  ASSERT_EQ(killed.find("checkpoint"), std::string::npos) << "the first minute is not over: no line but the time";

  options.resume = true;
  Millis resumedAt = -1;
  Plan more;
  more.Key(1000, SDLK_END).Answer("j");
  ASSERT_EQ(RunWindow(options,
                      [&](const Platform& io, bool boxOpen) {
                        const auto& sdl = dynamic_cast<const SdlPlatform&>(io);
                        if (resumedAt < 0 && sdl.Source() == InputSource::kOperator) resumedAt = io.Clock();
                        more(io, boxOpen);
                      }),
            0);
  EXPECT_LE(resumedAt, killedAt);
  EXPECT_GE(resumedAt, killedAt - 10 * 1000 - 1000) << killed;
  ASSERT_EQ(ReplayHeadless(rec, dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
}

}  // namespace
}  // namespace zolmer

namespace zolmer {
namespace {

// The recording's files kept beside it under a dated name, longest first.
std::vector<fs::path> KeptRecordings(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZOLMER.20") && name.ends_with(".REC")) kept.push_back(entry.path());
  }
  std::sort(kept.begin(), kept.end(),
            [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
  return kept;
}

// Where the text ends after its n-th checkpoint line.
std::size_t AfterCheckpoint(const std::string& text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = text.find("\ncheckpoint ", at);
    if (at == std::string::npos) return std::string::npos;
    at = text.find('\n', at + 1) + 1;
  }
  return at;
}

// The route from 18 to 30 lets the train go; F3 at 15:01:40 and 15:02:15
// are rewound away (two presses at 15:02:30), and from 15:01 the session
// goes on without them; each rewind kept what it cut off.
TEST_F(WindowSession, RewindGoesBackAMinuteAPressAndTheSessionGoesOnFromThere) {
  options.speed = 100;
  std::vector<Millis> pausedAt;
  Millis begin = -1;
  auto paused = [](const SdlPlatform& io) { return io.Paused(); };
  auto pausedEarlier = [&](const SdlPlatform& io) { return io.Paused() && io.Clock() < pausedAt.front(); };
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Click(3000, kSection18X, kSection18Y)
      .Click(4000, kSection30X, kSection30Y)
      .Key(100000, SDLK_F3)
      .Key(135000, SDLK_F3)
      .Key(150000, SDLK_BACKSPACE)
      .When(paused, SDLK_BACKSPACE)
      .When(pausedEarlier, SDLK_PAUSE)
      .Key(100000, SDLK_F2)
      .Key(130000, SDLK_END)
      .Answer("j");
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    if (begin < 0) begin = io.Clock();
    const auto& sdl = dynamic_cast<const SdlPlatform&>(io);
    if (sdl.Paused() && sdl.Source() == InputSource::kOperator && (pausedAt.empty() || pausedAt.back() != io.Clock())) {
      pausedAt.push_back(io.Clock());
    }
    plan(io, boxOpen);
  });
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(plan.Done());
  // Paused at each of the two checkpoints it went back to, a minute apart.
  std::string seen;
  for (const Millis at : pausedAt) seen += std::to_string(at - begin) + " ";
  ASSERT_EQ(pausedAt.size(), 2u) << seen;
  EXPECT_GT(pausedAt[0] - begin, 119000);
  EXPECT_LT(pausedAt[0] - begin, 121500);
  EXPECT_NEAR(static_cast<double>(pausedAt[0] - pausedAt[1]), 60000.0, 1500.0);

  const std::vector<fs::path> kept = KeptRecordings(dir);
  ASSERT_EQ(kept.size(), 2u);
  const std::string before = ReadFile(kept[0]);
  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  // The recording is the one before the rewinds up to 15:01, then what followed.
  const std::size_t cut = AfterCheckpoint(before, 1);
  ASSERT_NE(cut, std::string::npos);
  EXPECT_NE(before.find("\nkey F3\n", cut), std::string::npos);
  EXPECT_TRUE(rec.starts_with(before.substr(0, cut))) << rec;
  EXPECT_EQ(rec.find("\nkey F3\n"), std::string::npos);
  EXPECT_NE(rec.find("\nkey F2\n", cut), std::string::npos);

  const std::vector<std::string> window = LogBody(dir / "ZOLMER.LOG");
  EXPECT_NE(ReadFile(dir / "ZOLMER.LOG").find("RIJWEG : ingesteld van 26 naar 7"), std::string::npos);
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), window);
  // The script of the same inputs from the start without the rewound part.
  std::ofstream(dir / "same.script", std::ios::binary) << before.substr(0, cut) << rec.substr(cut);
  ASSERT_EQ(ReplayHeadless(dir / "same.script", dir / "same.log"), 0);
  EXPECT_EQ(LogBody(dir / "same.log"), window);
  // What was cut off is kept whole and replays.
  EXPECT_TRUE(ReadFile(kept[1]).starts_with(before.substr(0, AfterCheckpoint(before, 2))));
  for (const fs::path& copy : kept) EXPECT_EQ(ReplayHeadless(copy, dir / "kept.log"), 0) << copy;
}

TEST_F(WindowSession, RewindNeverGoesBeforeTheStart) {
  auto paused = [](const SdlPlatform& io) { return io.Paused(); };
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Key(30000, SDLK_BACKSPACE)
      .When(paused, SDLK_BACKSPACE)
      .When(paused, SDLK_PAUSE)
      .Key(5000, SDLK_END)
      .Answer("j");
  std::vector<Millis> pausedAt;
  ASSERT_EQ(RunWindow(options,
                      [&](const Platform& io, bool boxOpen) {
                        const auto& sdl = dynamic_cast<const SdlPlatform&>(io);
                        if (sdl.Paused() && sdl.Source() == InputSource::kOperator) pausedAt.push_back(io.Clock());
                        plan(io, boxOpen);
                      }),
            0);
  ASSERT_TRUE(plan.Done());
  ASSERT_FALSE(pausedAt.empty());
  const std::string rec = ReadFile(dir / "ZOLMER.REC");
  // The start is the recording's own, which the first look at the window
  // may already be a few passes past.
  std::string err;
  const std::optional<Script> parsed = ParseScript("ZOLMER.REC", rec, err, true);
  ASSERT_TRUE(parsed && parsed->start) << err;
  for (const Millis at : pausedAt) EXPECT_EQ(at, *parsed->start);
  EXPECT_EQ(rec.find("\nkey F1\n"), std::string::npos) << rec;
  EXPECT_EQ(rec.find("\ncheckpoint "), std::string::npos) << rec;
  ASSERT_EQ(ReplayHeadless(dir / "ZOLMER.REC", dir / "replay.log"), 0);
  EXPECT_EQ(LogBody(dir / "replay.log"), LogBody(dir / "ZOLMER.LOG"));
}

TEST_F(WindowSession, AnUnrecordedSessionSaysOnceThatItCannotRewind) {
  options.noRecord = true;
  Plan plan;
  plan.Key(2000, SDLK_F1).Key(70000, SDLK_BACKSPACE).Key(71000, SDLK_BACKSPACE).Key(75000, SDLK_END).Answer("j");
  Millis last = 0;
  bool wentBack = false;
  testing::internal::CaptureStderr();
  const int status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    wentBack = wentBack || io.Clock() < last;
    last = io.Clock();
    plan(io, boxOpen);
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(plan.Done());
  EXPECT_FALSE(wentBack);
  EXPECT_EQ(Count(err, "cannot be rewound"), 1) << err;
  EXPECT_NE(err.find("zolmer: this session is not recorded (--no-record), so it cannot be rewound\n"),
            std::string::npos)
      << err;
}

// The recording cut at clock: its lines up to the pass there, a wait split
// where it must be, and the rest left off.
std::string CutAtClock(const std::string& text, Millis start, Millis clock) {
  std::istringstream in(text);
  std::string out;
  Millis at = start;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("wait ")) {
      const Millis ms = std::stoll(line.substr(5));
      if (at + ms >= clock) {
        if (clock > at) out += "wait " + std::to_string(clock - at) + "\n";
        return out;
      }
      at += ms;
    }
    out += line + "\n";
  }
  return out;
}

TEST_F(WindowSession, UntilTakesOverARecordingAtASimulatedTime) {
  options.speed = 100;
  Plan plan;
  plan.Key(2000, SDLK_F1)
      .Click(3000, kSection18X, kSection18Y)
      .Click(4000, kSection30X, kSection30Y)
      .Text(95000, ".")
      .Key(150000, SDLK_END)
      .Answer("j");
  ASSERT_EQ(Window(plan), 0);
  fs::rename(dir / "ZOLMER.REC", dir / "session.REC");
  const std::string rec = ReadFile(dir / "session.REC");

  for (const char* time : {"15:01:30", "15:02"}) {
    SCOPED_TRACE(time);
    options.replayPath = (dir / "session.REC").string();
    options.recordPath = (dir / "taken.REC").string();
    std::string live;
    Millis liveClock = 0;
    int liveSeconds = -1;
    options.until = std::string(time).size() == 5 ? 150200 : 150130;
    options.wentLive = [&](const Sim& sim) {
      live = StateJson(sim);
      liveClock = sim.io.Clock();
      liveSeconds = sim.st.SimTime * 100 + sim.st.SimSeconds;
    };
    Plan quit;
    quit.Key(65000, SDLK_END).Answer("j");
    ASSERT_EQ(Window(quit), 0);
    EXPECT_EQ(liveSeconds, options.until);
    // The headless dump of the recording run to the same pass.
    Millis start = 0;
    {
      const std::string clock = rec.substr(rec.find("\nstart ") + 7, 12);
      start = ((std::stoll(clock.substr(0, 2)) * 60 + std::stoll(clock.substr(3, 2))) * 60 +
               std::stoll(clock.substr(6, 2))) *
                  1000 +
              std::stoll(clock.substr(9, 3));
    }
    std::string script = CutAtClock(rec, start, liveClock);
    script = script.substr(script.find('\n') + 1);  // read as a script, so it may dump
    std::ofstream(dir / "cut.script", std::ios::binary) << script << "dump " << (dir / "cut.json").string() << "\n";
    ASSERT_EQ(RunHeadless((dir / "cut.script").string(), std::nullopt, (dir / "cut.log").string()), 0);
    EXPECT_EQ(ReadFile(dir / "cut.json"), live);
    // The new recording begins with the replayed part, and the live part
    // after it replays to its checkpoints.
    const std::string taken = ReadFile(dir / "taken.REC");
    const std::string replayedPart = CutAtClock(rec, start, liveClock);
    EXPECT_TRUE(taken.starts_with(replayedPart.substr(0, replayedPart.rfind('\n', replayedPart.size() - 2) + 1)))
        << taken;
    EXPECT_NE(taken.find("\ncheckpoint ", replayedPart.size()), std::string::npos);
    ASSERT_EQ(ReplayHeadless(dir / "taken.REC", dir / "taken.log"), 0);
    fs::remove(dir / "taken.REC");
    fs::remove(dir / "cut.json");
  }

  // A time the recording does not reach.
  options.until = 153000;
  options.wentLive = nullptr;
  Plan none;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Window(none), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ends before the simulated time 15:30:00 (--until)"), std::string::npos) << err;
}

}  // namespace
}  // namespace zolmer

namespace zolmer {
namespace {

// Each shipped exercise starts live at its time with the trains and routes
// its description names, says what it is, and its session is recorded from
// the exercise on.
TEST_F(WindowSession, EachShippedExerciseStartsWhereItSays) {
  struct Case {
    const char* name;
    int time;                                 // hhmmss
    std::vector<std::pair<int, int>> trains;  // section, train number
    int incidentState;
  };
  const Case cases[] = {
      {"quiet-start", 150010, {{18, 802056}, {7, 19849}}, 0},
      {"afternoon-rush", 160000, {{2, 3349}, {4, 2052}, {10, 3648}, {18, 802056}}, 2},
      {"incident", 153030, {{18, 802056}, {2, 3349}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(ZOLMER_EXERCISES) + "/" + c.name + ".REC";
    options.exercisePath = path;
    options.seedGiven = false;  // the exercise names its own
    options.recordPath = (dir / "played.REC").string();
    int time = -1;
    int routes = -1;
    int incident = -1;
    std::vector<int> numbers;
    options.wentLive = [&](const Sim& sim) {
      time = sim.st.SimTime * 100 + sim.st.SimSeconds;
      incident = sim.st.IncidentState;
      routes = static_cast<int>(std::count_if(sim.st.SignalRouteState.begin(), sim.st.SignalRouteState.end(),
                                              [](int state) { return state != 0; }));
      numbers.assign(sim.st.SectionTrainNumber.begin(), sim.st.SectionTrainNumber.end());
    };
    Plan quit;
    quit.Key(1000, SDLK_END).Answer("j");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Window(quit), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(routes, 0);
    EXPECT_EQ(incident, c.incidentState);
    for (const auto& [section, train] : c.trains) {
      ASSERT_LT(static_cast<std::size_t>(section), numbers.size());
      EXPECT_EQ(numbers[static_cast<std::size_t>(section)], train) << section;
    }
    const std::string exercise = ReadFile(path);
    const std::size_t title = exercise.find("\n# title: ");
    ASSERT_NE(title, std::string::npos);
    EXPECT_NE(err.find(exercise.substr(title + 10, exercise.find('\n', title + 1) - title - 10)), std::string::npos)
        << err;
    const std::string played = ReadFile(dir / "played.REC");
    EXPECT_TRUE(played.starts_with(exercise));
    EXPECT_EQ(ReplayHeadless(dir / "played.REC", dir / "played.log"), 0);
    fs::remove(dir / "played.REC");
  }
}

}  // namespace
}  // namespace zolmer
