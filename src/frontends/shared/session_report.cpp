/*
 * Renders a report from a copy of the running record, stamped with the local time of the call.
 */
#include "frontends/shared/session_report.h"

#include <ctime>

namespace zolmer {

std::string PlayedNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string SessionReportHtml(const ShiftRecord& record, const Sim& sim, const std::string& source,
                              const std::string& version, std::uint64_t seed, Millis startClock) {
  // End works on the copy, so the caller's record goes on observing and can be reported again.
  ShiftRecord ended = record;
  ended.End(sim);
  return ReportHtml(ended, {source, version, seed, startClock, PlayedNow()});
}

}  // namespace zolmer
