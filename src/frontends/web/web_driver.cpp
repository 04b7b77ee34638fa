// The browser driver: start-up, the resumed part of a stored session, then
// passes in batches on every animation frame, paced like the window.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "display/palette.h"
#include "frame/main_loop.h"
#include "frame/skip.h"
#include "frontends/shared/session_report.h"
#include "frontends/web/page_calls.h"
#include "frontends/web/web_platform.h"
#include "model/state_dump.h"
#include "session/recorder.h"
#include "session/script.h"
#include "session/take_over.h"

#ifndef ZOLMER_VERSION
#define ZOLMER_VERSION "0"
#endif

namespace zolmer {

namespace {

// The page asks for the state between frames, also after the program ended,
// so the driver's one platform and Sim live as long as the page.
std::unique_ptr<WebPlatform> g_io;
std::unique_ptr<Sim> g_sim;
std::string g_dump;
// The session observed from start-up, for the page's "Report".
std::unique_ptr<ShiftRecord> g_record;
std::string g_report;
WebOptions g_options;

// Wall time a frame may spend on passes, so the page stays responsive when the
// speed asks for more than the machine can do.
constexpr double kFrameBudgetMillis = 12.0;
// In the page's in-memory file system; the page keeps it in its storage.
constexpr const char* kRecordingPath = "/ZOLMER.REC";
// A recording the player opened, where the script reader can read it.
constexpr const char* kTakeOverPath = "/TAKEOVER.REC";
// The page keeps the seed as a number, exact up to here.
constexpr std::uint64_t kLargestPageSeed = (std::uint64_t{1} << 53) - 1;

std::string TakeString(char* text) {
  std::string taken = text != nullptr ? text : "";
  std::free(text);
  return taken;
}

// Runs a replay with what the script runner says on stderr caught; the last
// line of it, if any, comes back in reason.
template <typename Replay>
int CaughtReplay(Replay replay, std::string& reason) {
  std::ostringstream why;
  std::streambuf* const console = std::cerr.rdbuf(why.rdbuf());
  const int status = replay();
  std::cerr.rdbuf(console);
  reason = why.str();
  std::cerr << reason;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  reason = reason.substr(reason.rfind('\n') + 1);
  return status;
}

// Progress of a replay of script that began at clock begun.
std::function<double()> ClockProgress(const WebPlatform& io, const Script& script) {
  const Millis begun = io.Clock();
  const Millis length = std::max<Millis>(1, ScriptClockLength(script));
  return [&io, begun, length] { return static_cast<double>(io.Clock() - begun) / static_cast<double>(length); };
}

// Hands the page what the recorder wrote since the last call.
class RecordingFeed {
 public:
  explicit RecordingFeed(std::size_t sent) : sent_(sent) {}
  // The recording was cut back to its first `sent` bytes, which the page has.
  void CutAt(std::size_t sent) { sent_ = sent; }
  void Flush(const WebPlatform& io, const Recorder& recorder) {
    std::string fresh;
    if (std::FILE* file = std::fopen(kRecordingPath, "rb"); file != nullptr) {
      if (std::fseek(file, static_cast<long>(sent_), SEEK_SET) == 0) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) fresh.append(buffer, n);
      }
      std::fclose(file);
    }
    sent_ += fresh.size();
    zolmer_page_record(fresh.c_str(), static_cast<double>(io.Clock()), static_cast<double>(recorder.LastClock()));
  }

 private:
  std::size_t sent_;
};

// Replays the stored recording through the script runner, so the session goes
// on where it was; the recorder appends to it from there.
bool Resume(Sim& sim, WebPlatform& io, const WebOptions& options, Recorder& recorder, const std::string& text,
            Millis endClock, std::string& err) {
  {
    std::ofstream out(kRecordingPath, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      err = "it cannot be copied into the page's file system";
      return false;
    }
  }
  const std::optional<Recording> rec = ReadRecording(kRecordingPath, err);
  if (!rec) return false;
  if (rec->script.seed != options.seed || rec->script.start != options.startClock) {
    err = "its header does not name the seed and start it was stored with";
    return false;
  }
  // The page keeps whole lines of a session still running; anything else would
  // have the page's copy and the recording part ways.
  if (rec->text.size() != text.size()) {
    err = "it is not the recording of a running session";
    return false;
  }
  if (!recorder.Append(kRecordingPath, rec->text.size(), err)) return false;

  zolmer_page_status("Resuming the stored session...");
  const double begun = zolmer_page_now();
  // Up to where the session stood, which may be past the recording's end.
  const Millis from = io.Clock();
  io.SetProgress([&io, from, endClock] {
    return static_cast<double>(io.Clock() - from) / static_cast<double>(std::max<Millis>(1, endClock - from));
  });
  io.SetReplaying(true);
  // The runner says why it stopped on stderr; the player is shown it on the page.
  std::string reason;
  const int status = CaughtReplay([&] { return RunScript(sim, io, rec->script); }, reason);
  io.SetReplaying(false);
  if (status != 0 && !io.ExitRequested()) {
    err = "its replay stopped";
    if (!reason.empty()) err += ": " + reason;
    return false;
  }
  zolmer_page_caught_up(zolmer_page_now() - begun);
  recorder.ContinueFrom(io.Clock(), io.MouseButtons());
  io.SetRecorder(&recorder);
  // The passes after its last line, up to where the session stood, took no
  // input; the recorder writes nothing for them but their checkpoints.
  while (io.Clock() < endClock && !io.ExitRequested()) {
    io.BeforePass();
    io.BeginPass();
    RunPass(sim);
    if (io.NothingToTake() && !recorder.CheckpointWaiting()) SkipQuietPasses(sim, endClock);
  }
  io.SetProgress({});
  zolmer_page_status("");
  return true;
}

// The palette the page chose, applied to what is shown.
void TakePalette(WebPlatform& io) {
  if (char* name = zolmer_page_take_palette(); name != nullptr) {
    UsePalette(io.screen, name);
    std::free(name);
  }
}

// The page shows its digit keys while a typed number is taken.
void ShowTyping(const Station& st, bool& shown) {
  const bool typing = st.PlanNumberEntry == 1 || st.NumberChangeState == 2;
  if (typing == shown) return;
  shown = typing;
  zolmer_page_typing(typing ? 1 : 0);
}

// A recording the player opened, to go on from: read, and the time to start
// from understood, before anything runs; its header gives seed and start.
struct TakeOverRequest {
  Recording rec;
  long long until = -1;  // hhmmss, or -1 for its end
};

bool ReadTakeOver(const std::string& text, const std::string& untilText, TakeOverRequest& request, std::string& err) {
  if (!untilText.empty() && !ParseSimulatedTime(untilText, request.until)) {
    err = "the time to start from (" + untilText + ") is not HH:MM or HH:MM:SS";
    return false;
  }
  {
    std::ofstream out(kTakeOverPath, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      err = "it cannot be copied into the page's file system";
      return false;
    }
  }
  std::optional<Recording> rec = ReadRecording(kTakeOverPath, err);
  std::remove(kTakeOverPath);
  if (!rec) return false;
  if (!rec->header) {
    err = "it is not a recording (its first line is not a recording's)";
    return false;
  }
  if (rec->script.seed.value_or(1) > kLargestPageSeed) {
    err = "its seed is larger than the page can keep";
    return false;
  }
  request.rec = std::move(*rec);
  return true;
}

// Catches up unseen to the request's time (or its end) and goes on live,
// recording a new session that begins with the replayed part.
bool TakeOverRecording(Sim& sim, WebPlatform& io, const TakeOverRequest& request, Recorder& recorder,
                       std::string& err) {
  const Recording& rec = request.rec;
  zolmer_page_status("Catching up with the recording...");
  const double begun = zolmer_page_now();
  const long long target = request.until;
  const long long from = sim.st.SimTime * 100LL + sim.st.SimSeconds;
  auto seconds = [](long long hhmmss) { return (hhmmss / 10000 * 60 + hhmmss / 100 % 100) * 60 + hhmmss % 100; };
  if (target >= 0) {
    io.SetProgress([&sim, &seconds, from, target] {
      const long long done = seconds(sim.st.SimTime * 100LL + sim.st.SimSeconds) - seconds(from);
      return static_cast<double>(done) / static_cast<double>(std::max(1LL, seconds(target) - seconds(from)));
    });
  } else {
    io.SetProgress(ClockProgress(io, rec.script));
  }
  io.SetReplaying(true);
  std::string replayed = rec.text;
  bool reached = true;
  std::string reason;
  const int status = CaughtReplay(
      [&] {
        if (target < 0) return RunScript(sim, io, rec.script);
        TakeOver taken = ReplayUntil(sim, io, rec.script, rec.text, target);
        reached = taken.reached;
        replayed = std::move(taken.replayed);
        return taken.status;
      },
      reason);
  io.SetReplaying(false);
  io.SetProgress({});
  if (io.ExitRequested()) {
    err = "the recording ends the session before that time";
    return false;
  }
  if (status != 0) {
    err = "its replay stopped";
    if (!reason.empty()) err += ": " + reason;
    return false;
  }
  if (!reached) {
    err = "it ends before the simulated time " + SimulatedTimeText(target);
    return false;
  }
  zolmer_page_caught_up(zolmer_page_now() - begun);
  if (recorder.Create(kRecordingPath, err)) {
    recorder.Raw(replayed);
    recorder.ContinueFrom(io.Clock(), io.MouseButtons());
    io.SetRecorder(&recorder);
  } else {
    zolmer_page_status(("The session cannot be recorded: " + err).c_str());
  }
  std::string about = HeaderNote(rec.text, "title");
  if (const std::string more = HeaderNote(rec.text, "about"); !more.empty()) {
    about += (about.empty() ? "" : ": ") + more;
  }
  const std::string seed = std::to_string(rec.script.seed.value_or(1));
  zolmer_page_taken_over(seed.c_str(), static_cast<double>(rec.script.start.value_or(kHeadlessStartClock)),
                         about.c_str());
  return true;
}

// Goes back `steps` checkpoints: replays the recording from its start up to
// there on a fresh Sim, cuts the recording there and goes on recording; the
// page keeps what it had and pauses. False with err when it cannot, the
// session going on as it was; a replay that stops ends the program.
bool Rewind(int steps, const WebOptions& options, WebPlatform& io, Recorder& recorder, RecordingFeed& feed,
            std::string& err) {
  // The page keeps what is cut off itself, from the text it was last told.
  const std::optional<Rewound> rewound = RewindRecording(kRecordingPath, steps, io.Clock() > recorder.LastClock(), err);
  if (!rewound) return false;
  const std::string& text = rewound->text;
  const std::size_t cut = text.size();
  const Script& script = rewound->script;
  if (!recorder.CutAt(cut, err)) return false;

  const double begun = zolmer_page_now();
  io.SetRecorder(nullptr);
  io.StartOver(options.startClock, options.seed);
  g_sim = std::make_unique<Sim>(io);
  recorder.Attach(*g_sim);
  StartUp(*g_sim);
  if (io.ExitRequested()) return true;
  // The report tells of the session as it now stands: the replayed part again.
  g_record = std::make_unique<ShiftRecord>();
  g_record->Begin(*g_sim);
  g_sim->observer = g_record.get();
  io.SetProgress(ClockProgress(io, script));
  io.SetReplaying(true);
  std::string reason;
  const int status = CaughtReplay([&] { return RunScript(*g_sim, io, script); }, reason);
  io.SetReplaying(false);
  io.SetProgress({});
  if (status != 0 && !io.ExitRequested()) {
    io.ExitProgram(2);
    err = "its replay stopped" + (reason.empty() ? std::string() : ": " + reason);
    return false;
  }
  zolmer_page_caught_up(zolmer_page_now() - begun);
  recorder.ContinueFrom(io.Clock(), io.MouseButtons());
  io.SetRecorder(&recorder);
  feed.CutAt(cut);
  zolmer_page_rewound(text.c_str(), static_cast<double>(io.Clock()), static_cast<double>(recorder.LastClock()));
  return true;
}

void Run() {
  WebOptions options;
  options.seed = static_cast<std::uint64_t>(zolmer_page_seed());
  options.startClock = static_cast<Millis>(zolmer_page_start_clock());
  options.speed = zolmer_page_speed();
  std::optional<TakeOverRequest> takeOver;
  if (char* takeOverText = zolmer_page_take_over_text(); takeOverText != nullptr) {
    const std::string text = TakeString(takeOverText);
    const std::string until = TakeString(zolmer_page_take_over_until());
    std::string err;
    takeOver.emplace();
    if (!ReadTakeOver(text, until, *takeOver, err)) {
      zolmer_page_ended(2, ("the recording cannot be taken over: " + err).c_str());
      return;
    }
    options.seed = takeOver->rec.script.seed.value_or(1);
    options.startClock = takeOver->rec.script.start.value_or(kHeadlessStartClock);
  }
  g_io = std::make_unique<WebPlatform>(options);
  g_sim = std::make_unique<Sim>(*g_io);
  WebPlatform& io = *g_io;
  TakePalette(io);
  StartUp(*g_sim);
  if (io.ExitRequested()) {
    zolmer_page_ended(io.ExitCode(), "the simulation could not start");
    return;
  }
  g_options = options;
  g_record = std::make_unique<ShiftRecord>();
  g_record->Begin(*g_sim);
  g_sim->observer = g_record.get();

  Recorder recorder;
  recorder.Attach(*g_sim);
  std::size_t stored = 0;
  char* storedText = zolmer_page_stored_recording();
  if (takeOver) {
    std::free(storedText);
    std::string err;
    if (!TakeOverRecording(*g_sim, io, *takeOver, recorder, err)) {
      zolmer_page_ended(2, ("the recording cannot be taken over: " + err).c_str());
      return;
    }
    takeOver.reset();
  } else if (storedText != nullptr) {
    const std::string text(storedText);
    std::free(storedText);
    std::string err;
    if (!Resume(*g_sim, io, options, recorder, text, static_cast<Millis>(zolmer_page_end_clock()), err)) {
      zolmer_page_ended(2, ("the stored session cannot be resumed: " + err).c_str());
      return;
    }
    stored = text.size();
  } else {
    std::string err;
    if (recorder.Create(kRecordingPath, err)) {
      recorder.Header(ZOLMER_VERSION, io.DateText() + " " + io.TimeText(), options.seed, options.startClock);
      recorder.ContinueFrom(io.Clock(), 0);
      io.SetRecorder(&recorder);
    } else {
      zolmer_page_status(("The session cannot be recorded: " + err).c_str());
    }
  }
  RecordingFeed feed(stored);
  feed.Flush(io, recorder);

  zolmer_page_clear_events();
  io.Rebase(zolmer_page_now(), 0);
  bool failureShown = false;
  std::uint64_t planWrites = ~std::uint64_t{0};
  bool typing = false;
  bool cannotRewindTold = false;
  while (!io.ExitRequested()) {
    TakePalette(io);
    ShowTyping(g_sim->st, typing);
    io.PresentIfChanged();
    const double now = zolmer_page_frame();
    // A rewind is served before any further pass, paused or not.
    if (const int steps = zolmer_page_take_rewinds(); steps > 0) {
      if (!recorder.Active()) {
        if (!cannotRewindTold) zolmer_page_status("This session is not recorded, so it cannot be rewound.");
        cannotRewindTold = true;
        continue;
      }
      feed.Flush(io, recorder);
      std::string err;
      if (!Rewind(steps, options, io, recorder, feed, err)) {
        zolmer_page_status(("The session cannot be rewound: " + err).c_str());
      }
      if (io.ExitRequested()) break;
      zolmer_page_clear_events();
      io.Rebase(zolmer_page_now(), 0);
      continue;
    }
    if (!io.TakePageState(now)) continue;
    io.TakeEvents();
    // Further behind than the pacer catches up, the clock is left to run late.
    const Millis target = io.Clock() + io.Owed(now);
    const double budgetEnd = now + kFrameBudgetMillis;
    for (unsigned passes = 1; io.Clock() < target && !io.ExitRequested(); ++passes) {
      io.BeginPass();
      RunPass(*g_sim);
      if (io.NothingToTake() && !recorder.CheckpointWaiting()) SkipQuietPasses(*g_sim, target);
      if ((passes & 255) == 0 && zolmer_page_now() > budgetEnd) break;
    }
    feed.Flush(io, recorder);
    if (g_sim->st.PlanTrainNumber.Writes() != planWrites) {
      planWrites = g_sim->st.PlanTrainNumber.Writes();
      zolmer_page_plan_complete(PlanComplete(g_sim->st) ? 1 : 0);
    }
    if (!failureShown && !recorder.Failure().empty()) {
      zolmer_page_status(("The session is no longer recorded: " + recorder.Failure()).c_str());
      failureShown = true;
    }
  }
  recorder.End(io.Clock());
  const int status = Shutdown(*g_sim, io.ExitCode());
  io.PresentIfChanged();
  feed.Flush(io, recorder);
  zolmer_page_ended(status, io.FileError().empty() ? "" : ("writing the log failed: " + io.FileError()).c_str());
}

}  // namespace
}  // namespace zolmer

extern "C" {

// The state as the headless `dump` writes it.
EMSCRIPTEN_KEEPALIVE const char* zolmer_dump() {
  if (zolmer::g_sim == nullptr) return "";
  zolmer::g_dump = zolmer::StateJson(*zolmer::g_sim);
  return zolmer::g_dump.c_str();
}

// The shift report of the session so far, as one HTML page.
EMSCRIPTEN_KEEPALIVE const char* zolmer_report() {
  if (zolmer::g_sim == nullptr || zolmer::g_record == nullptr) return "";
  zolmer::g_report = zolmer::SessionReportHtml(*zolmer::g_record, *zolmer::g_sim, "ZOLMER.REC", ZOLMER_VERSION,
                                               zolmer::g_options.seed, zolmer::g_options.startClock);
  return zolmer::g_report.c_str();
}

}  // extern "C"

int main() {
  zolmer::Run();
  return 0;
}
