// The shift report of the session a back end runs: observed from start-up,
// written up at any moment without ending the observation.
#pragma once

#include <cstdint>
#include <string>

#include "report/shift_report.h"

namespace zolmer {

// The local date and time, for the report's "played" line.
std::string PlayedNow();

// The report of the session so far: the record as the state of sim ends it.
std::string SessionReportHtml(const ShiftRecord& record, const Sim& sim, const std::string& source,
                              const std::string& version, std::uint64_t seed, Millis startClock);

}  // namespace zolmer
