// The shift report: one self-contained HTML page (no script, no network,
// inline SVG, printable on A4) and the movements as CSV.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "report/occupation_chart.h"
#include "report/shift_record.h"

namespace zolmer {

struct ReportHeader {
  std::string source;   // the recording, as named to the program
  std::string version;  // the program that played it
  std::uint64_t seed = 1;
  Millis startClock = 0;
  std::string played;  // when it was played, date and time
};

// The totals of the punctuality table and the score made of them.
struct ShiftScore {
  int due = 0;  // lines whose planned time had come by the end, or that were done
  int done = 0;
  int onTime = 0;  // done with a delay of at most kOnTimeMinutes
  int late = 0;
  int notDone = 0;  // due and not done
  int totalDelay = 0;
  int unconfirmedCalls = 0;
  int score = 0;
};

inline constexpr int kUnconfirmedCallPenalty = 10;
inline constexpr int kClosedTrackPenalty = 50;

ShiftScore ScoreShift(const ShiftRecord& record);

std::string ReportHtml(const ShiftRecord& record, const ReportHeader& header);
std::string ReportCsv(const ShiftRecord& record);

}  // namespace zolmer

namespace zolmer {

// Writes text to path whole or not at all (an earlier file of that name stays
// when the write fails); err gets the reason.
bool WriteReportFile(const std::string& path, const std::string& text, std::string& err);

// Where a session writes its report: beside its log, as ZOLMER.html.
std::string ReportPathOfLog(const std::string& logPath);

}  // namespace zolmer
