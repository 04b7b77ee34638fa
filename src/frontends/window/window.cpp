#include "frontends/window/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "display/palette.h"
#include "frame/dispatch.h"
#include "frame/log_failure.h"
#include "frame/main_loop.h"
#include "frame/skip.h"
#include "frontends/shared/session_report.h"
#include "frontends/shared/skip_setting.h"
#include "frontends/window/sdl_platform.h"
#include "model/event_log.h"
#include "model/next_due.h"
#include "model/sim.h"
#include "session/file_lock.h"
#include "session/recorder.h"
#include "session/script.h"
#include "session/take_over.h"

namespace zolmer {

namespace {

int NoDisplay(const char* reason) {
  std::fprintf(stderr, "zolmer: no display available (SDL: %s); use --headless --script FILE to run without a window\n",
               reason);
  return 1;
}

std::uint64_t ChooseSeed(const WindowOptions& options) {
  std::uint64_t seed = options.seed;
  if (!options.seedGiven) {
    std::random_device device;
    seed = (std::uint64_t{device()} << 32) | device();
  }
  return seed;
}

// What a session starts from: nothing, or a recording to replay or resume;
// and the files it writes, locked against a second session.
struct SessionStart {
  std::optional<Recording> recording;
  std::uint64_t seed = 0;
  std::optional<Millis> start;
  FileLock logLock;
  FileLock recordingLock;
};

// The same name in the same folder, however either is spelled.
bool SameEntry(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  auto entry = [](const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
    return (ec ? absolute.parent_path() : folder) / absolute.filename();
  };
  return entry(a) == entry(b);
}

// Refuses a session whose recording would be the log or would move a device
// or a pipe aside, or whose log or recording another session is writing;
// status 2 with one line before anything is changed.
int ClaimSessionFiles(const std::string& logPath, const std::string& recordingPath, bool resume,
                      SessionStart& session) {
  std::string why;
  if (!recordingPath.empty() && SameEntry(recordingPath, logPath)) {
    std::fprintf(stderr, "zolmer: the recording %s would be the log itself; nothing was changed\n",
                 recordingPath.c_str());
    return 2;
  }
  if (!recordingPath.empty() && !resume && !MayReplaceFile(recordingPath, why)) {
    std::fprintf(stderr, "zolmer: will not replace %s with the recording: %s; nothing was changed\n",
                 recordingPath.c_str(), why.c_str());
    return 2;
  }
  if (!session.logLock.Acquire(logPath, why) ||
      (!recordingPath.empty() && !session.recordingLock.Acquire(recordingPath, why))) {
    std::fprintf(stderr, "zolmer: %s; nothing was changed\n", why.c_str());
    return 2;
  }
  return 0;
}

// Reads the recording a replay or resume asks for; status 2 with a message when it cannot.
int PrepareSession(const WindowOptions& options, const std::string& logPath, SessionStart& session) {
  session.seed = ChooseSeed(options);
  std::string path = options.exercisePath.empty() ? options.replayPath : options.exercisePath;
  if (options.resume) {
    path = options.resumePath.empty() ? MostRecentRecording(RecordingPathOfLog(logPath)) : options.resumePath;
    if (path.empty()) {
      std::fprintf(stderr, "zolmer: there is no recording to resume (%s)\n", RecordingPathOfLog(logPath).c_str());
      return 2;
    }
  }
  const std::string recordingPath = options.noRecord             ? ""
                                    : options.resume             ? path
                                    : options.recordPath.empty() ? RecordingPathOfLog(logPath)
                                                                 : options.recordPath;
  if (const int status = ClaimSessionFiles(logPath, recordingPath, options.resume, session); status != 0) return status;
  if (path.empty()) return 0;
  std::string err;
  session.recording = ReadRecording(path, err);
  if (!session.recording) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 2;
  }
  const Recording& rec = *session.recording;
  // Resuming appends: only to a recording.
  if (options.resume && !rec.header) {
    if (rec.fileSize == 0) {
      std::fprintf(stderr, "zolmer: %s is empty (its session was never recorded): there is nothing to resume\n",
                   path.c_str());
    } else {
      std::fprintf(stderr, "zolmer: %s is not a recording (its first line is not a recording's); nothing was changed\n",
                   path.c_str());
    }
    return 2;
  }
  if (rec.partialLine) {
    std::fprintf(stderr, "%s\n", PartialLineNote(path, static_cast<std::size_t>(rec.wholeLines)).c_str());
  }
  const std::optional<std::uint64_t> given =
      options.seedGiven ? std::optional<std::uint64_t>(options.seed) : std::nullopt;
  if (const std::string disagreement = SeedDisagreement(given, rec.script, path); !disagreement.empty()) {
    std::fprintf(stderr, "%s\n", disagreement.c_str());
    return 2;
  }
  if (!options.exercisePath.empty()) {
    // What the exercise asks, in the terminal: the screen is the simulation's.
    for (const char* note : {"title", "about"}) {
      const std::string text = HeaderNote(rec.text, note);
      if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    }
  }
  // Like a headless run of the same file.
  session.seed = rec.script.seed.value_or(options.seedGiven ? options.seed : 1);
  session.start = rec.script.start.value_or(kHeadlessStartClock);
  return 0;
}

// Opens the recording of this session; a session that cannot be recorded
// still runs, and says so. Returns the reason when it cannot.
std::string OpenRecording(const WindowOptions& options, const std::string& logPath, const SessionStart& session,
                          const std::string& replayed, SdlPlatform& io, Recorder& recorder) {
  std::string err;
  if (options.resume) {
    const Recording& rec = *session.recording;
    // What the resume cuts off (a broken last line, the end of a session) is
    // kept in a copy first.
    if (rec.text.size() < rec.fileSize) {
      const std::string kept = KeepCopy(rec.path, err);
      if (kept.empty()) return err + "; " + rec.path + " is left as it was";
      if (options.verbose) std::fprintf(stderr, "the recording as it was is kept as %s\n", kept.c_str());
    }
    if (!recorder.Append(rec.path, rec.text.size(), err))
      return "cannot go on with the recording " + rec.path + ": " + err;
    return {};
  }
  const std::string path = options.recordPath.empty() ? RecordingPathOfLog(logPath) : options.recordPath;
  if (!recorder.Create(path, err)) return "cannot record the session in " + path + ": " + err;
  if (options.verbose && !recorder.KeptPrevious().empty()) {
    std::fprintf(stderr, "the previous recording is kept as %s\n", recorder.KeptPrevious().c_str());
  }
  if (session.recording) {
    // A replay's new recording begins with what was replayed.
    recorder.Raw(replayed);
  } else {
    recorder.Header(options.version, io.DateText() + " " + io.TimeText(), io.Seed(), io.StartClock());
  }
  return {};
}

void ReportRecordingFailure(Sim& sim, SdlPlatform& io, const std::string& reason) {
  const std::string text = "De sessie wordt niet meer opgenomen: " + reason + ".";
  std::fprintf(stderr, "zolmer: %s\n", text.c_str());
  LogEvent(sim, 0, text);
  io.Notify(text);
}

// Goes back `steps` checkpoints from where the session stands: replays its
// recording from the start up to that checkpoint on a fresh Sim, cuts the
// recording there and goes on recording, paused. What is cut off is kept
// beside the recording first. Returns why it could not, the session then
// going on as it was; a replay that stops ends the session (status).
std::string Rewind(int steps, const WindowOptions& options, const std::string& logPath, std::unique_ptr<Sim>& sim,
                   SdlPlatform& io, Recorder& recorder, ShiftRecord& record, SkipMode skip, int& status) {
  std::string err;
  const std::string& path = recorder.Path();
  const std::optional<Rewound> rewound = RewindRecording(path, steps, io.Clock() > recorder.LastClock(), err);
  if (!rewound) return err;
  if (rewound->cutOff) {
    const std::string kept = KeepCopy(path, err);
    if (kept.empty()) return err;
    if (options.verbose) std::fprintf(stderr, "the recording before the rewind is kept as %s\n", kept.c_str());
  }
  if (!recorder.CutAt(rewound->text.size(), err)) return "cannot cut the recording " + path + ": " + err;
  const Script& script = rewound->script;

  io.SetRecorder(nullptr);
  io.StartOver();
  sim = std::make_unique<Sim>(io, logPath);
  sim->skip = skip;
  recorder.Attach(*sim);
  StartUp(*sim);
  if (io.ExitRequested()) {
    status = io.ExitCode();
    return {};
  }
  // The report tells of the session as it now stands: the replayed part again.
  record = ShiftRecord();
  record.Begin(*sim);
  sim->observer = &record;
  io.SetCatchUpEnd(io.Clock() + ScriptClockLength(script));
  io.SetInputSource(InputSource::kCatchUp);
  status = RunScript(*sim, io, script);
  if (io.QuitConfirmed()) sim->quitConfirmed = true;
  if (status == 0 && io.ExitRequested()) status = io.ExitCode();
  io.SetInputSource(InputSource::kOperator);
  recorder.ContinueFrom(io.Clock(), io.MouseButtons());
  io.SetRecorder(&recorder);
  io.ShowPausedNow();
  return {};
}

// Plays the recording back, the whole of it or up to --until, unseen when
// catching up; what it leaves for the new recording to begin with goes to
// replayed. The exit status, 0 to go on live.
int PlayRecording(const WindowOptions& options, const Recording& rec, Sim& sim, SdlPlatform& io,
                  std::string& replayed) {
  const bool unseen = options.resume || options.until >= 0 || !options.exercisePath.empty();
  io.SetCatchUpEnd(io.Clock() + ScriptClockLength(rec.script));
  io.SetInputSource(unseen ? InputSource::kCatchUp : InputSource::kReplay);
  const auto begun = std::chrono::steady_clock::now();
  int status = 0;
  replayed = rec.text;
  if (options.until >= 0) {
    TakeOver taken = ReplayUntil(sim, io, rec.script, rec.text, options.until);
    status = taken.status;
    if (status == 0 && !io.ExitRequested() && !taken.reached) {
      std::fprintf(stderr, "zolmer: %s ends before the simulated time %s (--until)\n", rec.path.c_str(),
                   SimulatedTimeText(options.until).c_str());
      status = 2;
    }
    replayed = std::move(taken.replayed);
  } else {
    status = RunScript(sim, io, rec.script);
  }
  if (options.verbose) {
    std::fprintf(stderr, "replayed %s in %.3f s\n", rec.path.c_str(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
  }
  // Quit with "Ja" during it, the program ends as by END.
  if (io.QuitConfirmed()) sim.quitConfirmed = true;
  if (status == 0 && io.ExitRequested()) status = io.ExitCode();
  io.SetInputSource(InputSource::kOperator);
  return status;
}

// After "Ja" the session's report goes beside the log, and the terminal says where.
void WriteSessionReport(const Sim& sim, const SdlPlatform& io, const ShiftRecord& record, const WindowOptions& options,
                        const std::string& logPath, const std::string& source) {
  if (!sim.quitConfirmed) return;
  const std::string path = ReportPathOfLog(logPath);
  std::string err;
  const std::string html = SessionReportHtml(record, sim, source, options.version, io.Seed(), io.StartClock());
  if (WriteReportFile(path, html, err)) {
    std::fprintf(stderr, "zolmer: the shift report is in %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "zolmer: cannot write the shift report %s: %s\n", path.c_str(), err.c_str());
  }
}

int Run(const WindowOptions& options, const std::string& logPath, const SessionStart& session,
        const EventSource& eventSource, SkipMode skip) {
  SdlPlatform io(options, session.seed, session.start);
  if (!io.Ready()) return NoDisplay(io.OpenError().c_str());
  if (options.verbose) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(io.Seed()));
  io.eventSource = eventSource;
  io.SetQuitQuestion(kQuitQuestion, kQuitButtons);
  UsePalette(io.screen, options.palette);
  auto sim = std::make_unique<Sim>(io, logPath);
  sim->skip = skip;
  StartUp(*sim);
  if (io.ExitRequested()) return Shutdown(*sim, io.ExitCode());
  io.SetNextDue([&sim] { return NextDueClock(*sim); });
  ShiftRecord record;
  record.Begin(*sim);
  sim->observer = &record;
  // What the report names as its recording: the file this session is in.
  const std::string source = options.noRecord             ? ""
                             : options.resume             ? session.recording->path
                             : options.recordPath.empty() ? RecordingPathOfLog(logPath)
                                                          : options.recordPath;
  std::uint64_t planWrites = ~std::uint64_t{0};

  Recorder recorder;
  recorder.Attach(*sim);
  std::string replayed;
  auto openRecording = [&] {
    return options.noRecord ? std::string() : OpenRecording(options, logPath, session, replayed, io, recorder);
  };
  // A resume cuts its recording only once the catch-up has found it sound;
  // a take-over knows what its recording begins with only once it is there.
  const bool openAfter = options.resume || options.until >= 0 || !options.exercisePath.empty();
  if (session.recording) replayed = session.recording->text;
  std::string notRecorded = openAfter ? "" : openRecording();
  if (session.recording) {
    const int status = PlayRecording(options, *session.recording, *sim, io, replayed);
    if (status != 0 || io.ExitRequested()) {
      if (status == 0) WriteSessionReport(*sim, io, record, options, logPath, source);
      return Shutdown(*sim, status != 0 ? status : io.ExitCode());
    }
  }
  if (openAfter) notRecorded = openRecording();
  recorder.ContinueFrom(io.Clock(), io.MouseButtons());
  if (recorder.Active()) io.SetRecorder(&recorder);
  if (options.wentLive) options.wentLive(*sim);
  bool failureReported = false;
  if (!options.noRecord && !notRecorded.empty()) {
    ReportRecordingFailure(*sim, io, notRecorded);
    failureReported = true;
  }
  bool cannotRewindTold = false;
  while (!io.ExitRequested()) {
    io.PaceBeforePass();
    if (const int steps = io.TakeRewinds(); steps > 0) {
      if (!recorder.Active()) {
        if (!cannotRewindTold) {
          std::fprintf(
              stderr, "zolmer: %s, so it cannot be rewound\n",
              options.noRecord ? "this session is not recorded (--no-record)" : "this session is no longer recorded");
          cannotRewindTold = true;
        }
        continue;
      }
      int status = 0;
      if (const std::string why = Rewind(steps, options, logPath, sim, io, recorder, record, skip, status);
          !why.empty()) {
        std::fprintf(stderr, "zolmer: the session cannot be rewound: %s\n", why.c_str());
      }
      planWrites = ~std::uint64_t{0};
      if (status != 0 || io.ExitRequested()) {
        recorder.End(io.Clock());
        return Shutdown(*sim, status != 0 ? status : io.ExitCode());
      }
      continue;
    }
    if (!failureReported && !recorder.Failure().empty()) {
      ReportRecordingFailure(*sim, io, recorder.Failure());
      failureReported = true;
    }
    RunPass(*sim);
    OfferStopAfterLogFailure(*sim);
    if (sim->st.PlanTrainNumber.Writes() != planWrites) {
      planWrites = sim->st.PlanTrainNumber.Writes();
      io.SetPlanComplete(PlanComplete(sim->st));
    }
    // The rest of a batch that took no input goes by at once as far as
    // nothing happens in it.
    if (const Millis quiet = io.QuietPassesOwed(); quiet > 0 && !recorder.CheckpointWaiting()) {
      io.PassesSkipped(SkipQuietPasses(*sim, io.Clock() + quiet));
    }
  }
  recorder.End(io.Clock());
  WriteSessionReport(*sim, io, record, options, logPath, source);
  return Shutdown(*sim, io.ExitCode());
}

}  // namespace

int RunWindow(const WindowOptions& options, const EventSource& eventSource) {
  // A recording that cannot be replayed is said so before any window opens.
  const std::string logPath = options.logPath.empty() ? std::string(kDefaultLogPath) : options.logPath;
  std::string err;
  const std::optional<SkipMode> skip = SkipModeFromEnvironment(err);
  if (!skip) {
    std::fprintf(stderr, "zolmer: %s\n", err.c_str());
    return 2;
  }
  SessionStart session;
  if (const int status = PrepareSession(options, logPath, session); status != 0) return status;
  // Ctrl+C in the terminal keeps its usual meaning instead of becoming a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    int status = NoDisplay(SDL_GetError());
    SDL_Quit();
    return status;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // nobody can see is no window, unless such a driver was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    return NoDisplay(("only the " + driver + " video driver is available").c_str());
  }
  int status = Run(options, logPath, session, eventSource, *skip);
  SDL_Quit();
  return status;
}

}  // namespace zolmer
