// zolmer --report: a recording replayed headless, observed, and written up.
#pragma once

#include <functional>
#include <string>

#include "report/shift_record.h"
#include "session/script.h"

namespace zolmer {

struct ReportOptions {
  std::string recording;
  std::string output;  // "" for the recording's name with .html
  std::string csv;     // "" for none
  std::string version;
};

// The exit status: 0 when the report was written; 2 when the recording cannot
// be replayed (with the replay's own message) or a file cannot be written, and
// then no report is left half-written.
int RunReport(const ReportOptions& options);

// Replays script on a fresh headless Sim from its seed and start, writing the
// log to logPath, with record observing from start-up to the end; atEnd (may
// be empty) sees the state the replay ended in. The replay's exit status (2
// with the replay's own message on stderr when it cannot go on).
int ReplayObserved(const Script& script, const std::string& logPath, ShiftRecord& record,
                   const std::function<void(const Sim&)>& atEnd = {});

// The recording's name with its extension replaced by .html.
std::string DefaultReportPath(const std::string& recording);

}  // namespace zolmer
