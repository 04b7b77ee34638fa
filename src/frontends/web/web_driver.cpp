// The browser driver: start-up, the resumed part of a stored session, then
// passes in batches on every animation frame, paced like the window.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Hands the page what the recorder wrote since the last call.
class RecordingFeed {
 public:
  explicit RecordingFeed(std::size_t sent) : sent_(sent) {}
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
  io.SetReplaying(true);
  io.SetCatchUp(io.Clock(), endClock);
  // The runner says why it stopped on stderr; the player is shown it on the page.
  std::ostringstream why;
  std::streambuf* const console = std::cerr.rdbuf(why.rdbuf());
  const int status = RunScript(sim, io, rec->script);
  std::cerr.rdbuf(console);
  std::string reason = why.str();
  std::cerr << reason;
  io.SetReplaying(false);
  if (status != 0 && !io.ExitRequested()) {
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    err = "its replay stopped";
    if (!reason.empty()) err += ": " + reason.substr(reason.rfind('\n') + 1);
    return false;
  }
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
  io.SetCatchUp(0, 0);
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

void Run() {
  WebOptions options;
  options.seed = static_cast<std::uint64_t>(zolmer_page_seed());
  options.startClock = static_cast<Millis>(zolmer_page_start_clock());
  options.speed = zolmer_page_speed();
  g_io = std::make_unique<WebPlatform>(options);
  g_sim = std::make_unique<Sim>(*g_io);
  WebPlatform& io = *g_io;
  Sim* sim = g_sim.get();
  TakePalette(io);
  StartUp(*sim);
  if (io.ExitRequested()) {
    zolmer_page_ended(io.ExitCode(), "the simulation could not start");
    return;
  }
  g_options = options;
  g_record = std::make_unique<ShiftRecord>();
  g_record->Begin(*sim);
  sim->observer = g_record.get();

  Recorder recorder;
  recorder.Attach(*sim);
  std::size_t stored = 0;
  char* storedText = zolmer_page_stored_recording();
  if (storedText != nullptr) {
    const std::string text(storedText);
    std::free(storedText);
    std::string err;
    if (!Resume(*sim, io, options, recorder, text, static_cast<Millis>(zolmer_page_end_clock()), err)) {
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
  while (!io.ExitRequested()) {
    TakePalette(io);
    ShowTyping(sim->st, typing);
    io.PresentIfChanged();
    const double now = zolmer_page_frame();
    if (!io.TakePageState(now)) continue;
    io.TakeEvents();
    // Further behind than the pacer catches up, the clock is left to run late.
    const Millis target = io.Clock() + io.Owed(now);
    const double budgetEnd = now + kFrameBudgetMillis;
    for (unsigned passes = 1; io.Clock() < target && !io.ExitRequested(); ++passes) {
      io.BeginPass();
      RunPass(*sim);
      if (io.NothingToTake() && !recorder.CheckpointWaiting()) SkipQuietPasses(*sim, target);
      if ((passes & 255) == 0 && zolmer_page_now() > budgetEnd) break;
    }
    feed.Flush(io, recorder);
    if (sim->st.PlanTrainNumber.Writes() != planWrites) {
      planWrites = sim->st.PlanTrainNumber.Writes();
      zolmer_page_plan_complete(PlanComplete(sim->st) ? 1 : 0);
    }
    if (!failureShown && !recorder.Failure().empty()) {
      zolmer_page_status(("The session is no longer recorded: " + recorder.Failure()).c_str());
      failureShown = true;
    }
  }
  recorder.End(io.Clock());
  const int status = Shutdown(*sim, io.ExitCode());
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
