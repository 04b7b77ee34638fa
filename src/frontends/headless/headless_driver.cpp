#include "frontends/headless/headless_driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "frontends/shared/skip_setting.h"
#include "session/file_lock.h"
#include "session/script.h"

namespace zolmer {

int RunHeadless(const std::string& scriptFile, std::optional<std::uint64_t> seed, const std::string& logPath) {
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
  FileLock logLock;
  if (!logLock.Acquire(logPath, err)) {
    std::cerr << "zolmer: " << err << "; nothing was changed\n";
    return 2;
  }
  HeadlessPlatform io(seed ? *seed : script->seed.value_or(1), script->start.value_or(kHeadlessStartClock));
  Sim sim(io, logPath);
  sim.skip = *skip;
  StartUp(sim);
  if (io.ExitRequested()) return io.ExitCode();
  return Shutdown(sim, RunScript(sim, io, *script));
}

}  // namespace zolmer
