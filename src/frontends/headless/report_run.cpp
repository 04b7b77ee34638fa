/*
 * Turns a recording into an HTML report and, if asked, a CSV. RunReport first rules out output
 * paths that would overwrite the recording or each other, then reads the recording and replays it
 * through ReplayObserved with the log in a scratch folder. The ShiftRecord filled during the
 * replay is the source of both outputs, which are written only after the replay has succeeded.
 */
#include "frontends/headless/report_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "frame/main_loop.h"
#include "frontends/headless/headless_platform.h"
#include "frontends/shared/session_report.h"
#include "report/shift_report.h"
#include "session/script.h"

namespace zolmer {
namespace {

// True only when both paths exist and lead to the same device and inode, so links and different
// spellings count as the same file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x {};
  struct stat y {};
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A folder of its own for the replay's log, which nobody reads: the report
// observes events, and the recording's own folder stays as it was.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the folder's real name over the X signs in
    // the string itself; path_ stays empty when it fails, which the caller tests.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zolmer-report-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The form with an error code does not throw for a file system error, which would end the
    // program if it left a destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still used
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string DefaultReportPath(const std::string& recording) {
  const std::size_t slash = recording.rfind('/');
  const std::size_t dot = recording.rfind('.');
  // A dot counts only inside the last part of the path and not as that part's first sign:
  // "runs/day.txt" gives "runs/day.html", while "runs.old/day" and "runs/.day" just get .html
  // added.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? recording.substr(0, dot) : recording) + ".html";
}

int ReplayObserved(const Script& script, const std::string& logPath, ShiftRecord& record,
                   const std::function<void(const Sim&)>& atEnd) {
  HeadlessPlatform io(script.seed.value_or(1), script.start.value_or(kHeadlessStartClock));
  Sim sim(io, logPath);
  StartUp(sim);
  // Without a started Sim there is nothing to report, so even an exit code of 0 comes back as 2.
  if (io.ExitRequested()) return io.ExitCode() != 0 ? io.ExitCode() : 2;
  record.Begin(sim);
  // The observer is attached after Begin has seen the started state and detached before End, so
  // only the script's run is observed.
  sim.observer = &record;
  const int status = RunScript(sim, io, script);
  sim.observer = nullptr;
  io.CloseFile();
  if (status != 0) return status;
  record.End(sim);
  if (atEnd) atEnd(sim);
  return 0;
}

int RunReport(const ReportOptions& options) {
  const std::string output = options.output.empty() ? DefaultReportPath(options.recording) : options.output;
  for (const std::string* path : {&output, &options.csv}) {
    if (!path->empty() && SameFile(*path, options.recording)) {
      std::cerr << "zolmer: " << QuoteScriptText(*path) << " is the recording itself; nothing was written\n";
      return 2;
    }
  }
  // The names are compared as well because SameFile is false for files that do not exist yet.
  if (!options.csv.empty() && (options.csv == output || SameFile(options.csv, output))) {
    std::cerr << "zolmer: the report and the CSV would be the same file " << QuoteScriptText(output) << '\n';
    return 2;
  }
  std::string err;
  const std::optional<Recording> rec = ReadRecording(options.recording, err);
  if (!rec) {
    std::cerr << err << '\n';
    return 2;
  }
  if (rec->partialLine) {
    std::cerr << PartialLineNote(QuoteScriptText(options.recording), static_cast<std::size_t>(rec->wholeLines)) << '\n';
  }
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    std::cerr << "zolmer: cannot make a folder for the replay's log: " << std::strerror(errno) << '\n';
    return 2;
  }
  ShiftRecord record;
  if (ReplayObserved(rec->script, scratch.Path() + "/ZOLMER.LOG", record) != 0) return 2;
  const std::uint64_t seed = rec->script.seed.value_or(1);
  const Millis start = rec->script.start.value_or(kHeadlessStartClock);
  const ReportHeader header{options.recording, options.version, seed, start, PlayedNow()};
  if (!WriteReportFile(output, ReportHtml(record, header), err)) {
    std::cerr << "zolmer: cannot write the report " << QuoteScriptText(output) << ": " << err << '\n';
    return 2;
  }
  if (!options.csv.empty() && !WriteReportFile(options.csv, ReportCsv(record), err)) {
    std::cerr << "zolmer: cannot write the CSV " << QuoteScriptText(options.csv) << ": " << err << '\n';
    return 2;
  }
  std::cout << "zolmer: the report is in " << output << '\n';
  return 0;
}

}  // namespace zolmer
