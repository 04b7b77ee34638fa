/*
 * Runs a script from file to exit status. All input is checked before the log is touched: the skip
 * setting, the script's text and syntax, the seed and the log's lock. Then the platform and the
 * Sim are built and started, and the script drives them, either directly or through RecordedInput
 * when a recording is wanted. Each run that gets past StartUp ends in Shutdown, which settles the
 * final status.
 */
#include "frontends/headless/headless_driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "display/palette.h"
#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "frontends/shared/skip_setting.h"
#include "session/file_lock.h"
#include "session/recorder.h"
#include "session/script.h"

namespace zolmer {
namespace {

// Hands the script's input to the platform and tells the recorder what each
// pass takes, as a window does: the keys queued since the last pass, the
// mouse, and the answers in the order the boxes take them.
class RecordedInput final : public ScriptInput {
 public:
  RecordedInput(HeadlessPlatform& io, Recorder& recorder) : io_(io), recorder_(recorder) {}
  void QueueKey(std::string key) override {
    // The copy for the recorder is taken before the key is moved into the platform's queue.
    fresh_.push_back(key);
    io_.QueueKey(std::move(key));
  }
  void SetMouse(int x, int y, int buttons) override { io_.SetMouse(x, y, buttons); }
  void QueueAnswer(int button, Millis ms) override {
    recorder_.Answer(button, ms);
    io_.QueueAnswer(button, ms);
  }
  bool Unanswered() const override { return io_.Unanswered(); }
  const std::string& LastBoxText() const override { return io_.LastBoxText(); }
  void BeforePass() override {
    // Runs ahead of each pass, so the recorder gets the clock and mouse as that pass finds them.
    // Clearing the list afterwards keeps a key from being recorded again with the next pass.
    recorder_.Pass(io_.Clock(), fresh_, io_.MouseX(), io_.MouseY(), io_.MouseButtons());
    fresh_.clear();
  }

 private:
  HeadlessPlatform& io_;
  Recorder& recorder_;
  std::vector<std::string> fresh_;
};

}  // namespace

int RunHeadless(const std::string& scriptFile, std::optional<std::uint64_t> seed, const std::string& logPath,
                const std::string& recordPath, const std::string& version, std::string_view palette) {
  std::string text;
  std::string why;
  const std::optional<SkipMode> skip = SkipModeFromEnvironment(why);
  if (!skip) {
    std::cerr << "zolmer: " << why << '\n';
    return 2;
  }
  if (!ReadScriptFile(scriptFile, text, why)) {
    std::cerr << "zolmer: cannot read the script " << QuoteScriptText(scriptFile) << ": " << why << '\n';
    return 2;
  }
  struct stat scriptId {};
  struct stat logId {};
  // Device and inode are compared, not names, so a link or another spelling of the path is caught
  // too. A log that does not exist yet fails stat and cannot be the script.
  if (stat(scriptFile.c_str(), &scriptId) == 0 && stat(logPath.c_str(), &logId) == 0 &&
      scriptId.st_dev == logId.st_dev && scriptId.st_ino == logId.st_ino) {
    std::cerr << "zolmer: the log " << QuoteScriptText(logPath) << " is the script itself; nothing was changed\n";
    return 2;
  }
  // A recording cut off in the middle of a line (the session was killed while
  // writing it) replays its whole lines.
  if (BeginsAsRecording(text) && DropPartialLine(text)) {
    std::cerr << PartialLineNote(QuoteScriptText(scriptFile),
                                 static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
              << '\n';
  }
  std::string err;
  const std::optional<Script> script = ParseScript(scriptFile, text, err);
  if (!script) {
    std::cerr << err << '\n';
    return 2;
  }
  if (const std::string disagreement = SeedDisagreement(seed, *script, scriptFile); !disagreement.empty()) {
    std::cerr << disagreement << '\n';
    return 2;
  }
  // Declared ahead of the Sim and held until the function returns, so it outlives the Sim's use of
  // the log.
  FileLock logLock;
  if (!logLock.Acquire(logPath, err)) {
    std::cerr << "zolmer: " << err << "; nothing was changed\n";
    return 2;
  }
  // The command line's seed comes first, then the script's, then 1.
  const std::uint64_t runSeed = seed ? *seed : script->seed.value_or(1);
  const Millis start = script->start.value_or(kHeadlessStartClock);
  HeadlessPlatform io(runSeed, start);
  UsePalette(io.screen, palette);
  Sim sim(io, logPath);
  sim.skip = *skip;
  StartUp(sim);
  // A failed start has already set the exit code, so Shutdown is left out here.
  if (io.ExitRequested()) return io.ExitCode();
  if (recordPath.empty()) return Shutdown(sim, RunScript(sim, io, *script));
  Recorder recorder;
  if (!recorder.Create(recordPath, err)) {
    std::cerr << "zolmer: cannot record the run in " << QuoteScriptText(recordPath) << ": " << err << '\n';
    return Shutdown(sim, 2);
  }
  recorder.Attach(sim);
  recorder.Header(version, io.DateText() + " " + io.TimeText(), runSeed, start);
  recorder.ContinueFrom(io.Clock(), io.MouseButtons());
  RecordedInput input(io, recorder);
  const int status = RunScript(sim, input, *script);
  // Up to where the run stopped, so that going on from it starts there.
  recorder.Elapsed(io.Clock());
  if (!recorder.Failure().empty()) {
    std::cerr << "zolmer: " << recorder.Failure() << '\n';
    // A failed recording turns a status of 0 into 1, but an error from the script itself keeps its
    // own number.
    return Shutdown(sim, status != 0 ? status : 1);
  }
  return Shutdown(sim, status);
}

}  // namespace zolmer
