/*
 * Writes a finished shift record as a self-contained HTML page or as CSV. ReportHtml computes the
 * score once and hands it to the punctuality table, so the totals there and the score paragraph
 * agree; each helper appends its part to the same output string. The chart arrives as marks in
 * drawing order and is turned into SVG one mark at a time. The record must have been through End,
 * since only then does it hold the unfinished plan lines that the table and the score count.
 * WriteReportFile stores either text.
 */
#include "report/shift_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "model/replace_file.h"
#include "session/recorder.h"

namespace zolmer {
namespace {

// The class names here are repeated in the markup below and must be changed in both places. A late
// bar carries both "bar" and "late", and the more specific rule gives it the orange fill.
constexpr std::string_view kStyle =
    "@page { size: A4 landscape; margin: 10mm; }\n"
    "body { font: 10pt sans-serif; color: #000; background: #fff; margin: 0 auto; max-width: 277mm; }\n"
    "h1 { font-size: 15pt; margin: 0 0 4pt; } h2 { font-size: 12pt; margin: 12pt 0 4pt; }\n"
    "table { border-collapse: collapse; } td, th { border: 1px solid #999; padding: 1pt 4pt; text-align: left; }\n"
    "td.n, th.n { text-align: right; } tr.late td { background: #fde0c0; } tr.undone td { color: #777; }\n"
    "table.facts td, table.facts th { border: none; padding: 0 8pt 0 0; }\n"
    "svg { width: 100%; height: auto; break-inside: avoid; }\n"
    "svg text { font: 8px sans-serif; } svg .name { font-weight: bold; }\n"
    "svg .grid { stroke: #ddd; } svg .route { fill: #cfe3ff; } svg .bar { fill: #4a8a4a; }\n"
    "svg .bar.late { fill: #d9480f; } svg .label { fill: #fff; } svg .planned { fill: #000; }\n"
    ".rule { border: 1px solid #999; padding: 4pt 8pt; max-width: 160mm; }\n"
    "section { break-inside: avoid-page; }\n";

// Indexed by the plan's action code, so the order is fixed; ActionText writes codes outside 0 to 4
// as a number, such as "action 7".
constexpr const char* kActionWords[] = {"arrival", "departure", "movement", "shunt", "announced arrival"};

// One pass over the input, so the ampersand of an inserted entity is not escaped again. UTF-8 text
// survives byte by byte, because its multi-byte sequences contain none of these four characters.
std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ActionText(int action) {
  return action >= 0 && action <= 4 ? kActionWords[action] : "action " + std::to_string(action);
}

int HhmmSeconds(int hhmm) {
  return hhmm / 100 * 3600 + hhmm % 100 * 60;
}

// Hours appear only when there are some: 3725 gives "1 h 2 min 5 s" and 65 gives "1 min 5 s".
std::string SpanText(int seconds) {
  const int h = seconds / 3600;
  const int m = seconds / 60 % 60;
  const int s = seconds % 60;
  std::string text = h > 0 ? std::to_string(h) + " h " : "";
  return text + std::to_string(m) + " min " + std::to_string(s) + " s";
}

// Event and plan boxes can lie outside the section range; those print as "?" and never index the
// array.
std::string Name(const ShiftRecord& r, int section) {
  return section >= 1 && section <= kSectionCount ? r.sectionNames[static_cast<std::size_t>(section)] : "?";
}

std::string Number(int n) {
  return std::to_string(n);
}

// One decimal is a tenth of a chart unit, which keeps the SVG short. The decimal sign follows the
// C locale, and SVG needs a point.
std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Browsers show the title element inside the rectangle as a tooltip, which is how a bar too narrow
// for a label still tells its train.
std::string Box(const char* cls, const ChartMark& m) {
  return std::string("<rect class=\"") + cls + "\" x=\"" + Fixed(m.x) + "\" y=\"" + Fixed(m.y) + "\" width=\"" +
         Fixed(m.w) + "\" height=\"" + Fixed(m.h) + "\"><title>" + Escape(m.title) + "</title></rect>";
}

std::string SvgMark(const ChartMark& m) {
  switch (m.kind) {
    case ChartMark::kGrid:
      return "<line class=\"grid\" x1=\"" + Fixed(m.x) + "\" y1=\"" + Fixed(m.y) + "\" x2=\"" + Fixed(m.x + m.w) +
             "\" y2=\"" + Fixed(m.y + m.h) + "\"/>";
    case ChartMark::kTick:
      return "<text x=\"" + Fixed(m.x) + "\" y=\"" + Fixed(m.y) + "\" text-anchor=\"middle\">" + Escape(m.text) +
             "</text>";
    case ChartMark::kName:
    case ChartMark::kLabel:
      return std::string("<text class=\"") + (m.kind == ChartMark::kName ? "name" : "label") + "\" x=\"" + Fixed(m.x) +
             "\" y=\"" + Fixed(m.y) + "\">" + Escape(m.text) + "</text>";
    case ChartMark::kRoute:
      return Box("route", m);
    case ChartMark::kBar:
      return Box("bar", m);
    case ChartMark::kLateBar:
      return Box("bar late", m);
    // The path runs along the top edge, then down to the middle, and closes. From (100, 16) with w
    // 5 and h 4 it goes to (105, 16) and (102.5, 20), so the tip points at the planned time.
    case ChartMark::kPlanned:
      return "<path class=\"planned\" d=\"M" + Fixed(m.x) + " " + Fixed(m.y) + "h" + Fixed(m.w) + "l" +
             Fixed(-m.w / 2) + " " + Fixed(m.h) + "z\"><title>" + Escape(m.title) + "</title></path>";
  }
  return "";
}

void Chart(std::string& out, const ShiftRecord& r) {
  const OccupationChart chart = ChartOfShift(r);
  out += "<svg class=\"chart\" viewBox=\"0 0 " + Number(chart.width) + " " + Number(chart.height) +
         "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"platform occupation chart\">\n";
  int row = 0;
  for (const ChartMark& m : chart.marks) {
    // A change of section starts a new group, which relies on the marks of a row being next to
    // each other. Axis marks have section 0 and stay outside any group, so there is nothing to
    // close before the first row.
    if (m.section != row) {
      out += row == 0 ? "" : "</g>\n";
      row = m.section;
      out += "<g class=\"row\" data-section=\"" + Number(row) + "\">";
    }
    out += SvgMark(m);
    if (row == 0) out += "\n";
  }
  // Closes the last row's group; with axis marks alone none was opened.
  if (row != 0) out += "</g>\n";
  out += "</svg>\n";
}

void Punctuality(std::string& out, const ShiftRecord& r, const ShiftScore& score) {
  out +=
      "<table class=\"punctuality\">\n<tr><th class=\"n\">Train</th><th>From → to</th><th>Action</th>"
      "<th>Planned</th><th>Executed</th><th>Reached</th><th class=\"n\">Delay (min)</th><th>Done</th></tr>\n";
  for (const Movement& m : r.movements) {
    // The limit itself is still on time: a delay of 3 is not late, 4 is. A line not done is greyed
    // instead, whatever its delay.
    const bool late = m.done && m.delay > kOnTimeMinutes;
    // Unknown times, stored as -1, become empty cells. An unfinished line reads "no" only if its
    // planned time has come by the end of the shift, the same test ScoreShift uses for due;
    // deletion is checked first, so a deleted line says so either way.
    out += std::string("<tr") +
           (late      ? " class=\"late\""
            : !m.done ? " class=\"undone\""
                      : "") +
           "><td class=\"n\">" + Number(m.train) + "</td><td>" + Escape(Name(r, m.from)) + " → " +
           Escape(Name(r, m.to)) + "</td><td>" + ActionText(m.action) + "</td><td>" + HhmmText(m.planTime) +
           "</td><td>" + (m.executed >= 0 ? SecondsText(m.executed) : "") + "</td><td>" +
           (m.reached >= 0 ? SecondsText(m.reached) : "") + "</td><td class=\"n\">" + Number(m.delay) + "</td><td>" +
           (m.done                             ? "yes"
            : m.deleted                        ? "deleted"
            : HhmmSeconds(m.planTime) <= r.end ? "no"
                                               : "not yet due") +
           "</td></tr>\n";
  }
  // Lines not yet due are in none of these counts, so done and not done can add up to less than
  // the rows above.
  out += "</table>\n<p class=\"totals\">Movements done: " + Number(score.done) + "; on time, within " +
         Number(kOnTimeMinutes) + " minutes: " + Number(score.onTime) + "; late: " + Number(score.late) +
         "; not done: " + Number(score.notDone) + ". Total delay of the movements done: " + Number(score.totalDelay) +
         " minutes.</p>\n";
}

void Mishaps(std::string& out, const ShiftRecord& r) {
  // Pointers into the record's own list, which stays unchanged while the report is written.
  std::vector<const Mishap*> refusals;
  for (const Mishap& m : r.mishaps) {
    if (m.kind == Mishap::kRefusal) refusals.push_back(&m);
  }
  out += "<h3>Refusals by reason</h3>\n";
  if (refusals.empty()) {
    out += "<p>None.</p>\n";
  } else {
    // Grouped by their exact message, in the order each was first met.
    std::vector<std::string> reasons;
    // A linear search keeps the reasons in order of first appearance, which a sorted set would
    // lose.
    for (const Mishap* m : refusals) {
      if (std::find(reasons.begin(), reasons.end(), m->text) == reasons.end()) reasons.push_back(m->text);
    }
    out += "<table class=\"refusals\">\n<tr><th>Message</th><th class=\"n\">Times</th><th>At</th></tr>\n";
    for (const std::string& reason : reasons) {
      int count = 0;
      std::string at;
      for (const Mishap* m : refusals) {
        if (m->text != reason) continue;
        ++count;
        // Builds a list such as "08:15:02, 08:40:10", with the comma only from the second time on.
        at += (at.empty() ? "" : ", ") + SecondsText(m->at);
      }
      // A refusal can come without a message; those share one group, and a fixed explanation takes
      // the place of the empty cell.
      out += "<tr><td>" +
             (reason.empty() ? std::string("(plan line: another train stands in the start box)") : Escape(reason)) +
             "</td><td class=\"n\">" + Number(count) + "</td><td>" + at + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  out += "<h3>In time order</h3>\n";
  bool any = false;
  for (const Mishap& m : r.mishaps) {
    if (m.kind == Mishap::kRefusal) continue;
    // The table is opened by the first entry that is not a refusal. The same flag decides below
    // whether to close it or to print that nothing else happened.
    if (!any) out += "<table class=\"events\">\n<tr><th>At</th><th>What</th></tr>\n";
    any = true;
    std::string what;
    switch (m.kind) {
      case Mishap::kBlockingPlaced:
      case Mishap::kBlockingRemoved:
        // The item is the signal's number and the value the direction: 1 is towards the signal,
        // anything else is from it.
        what = std::string(m.kind == Mishap::kBlockingPlaced ? "Blocking placed" : "Blocking removed") +
               (m.value == 1 ? " on movements to signal " : " on movements from signal ") + Number(m.item);
        break;
      case Mishap::kRepair:
        what = m.until >= 0 ? "Repair called; it ended at " + SecondsText(m.until) : "Repair called; still at work";
        break;
      case Mishap::kCall:
        // The quoted text is left out for a call never delivered. The time to confirmation runs
        // from the announcement, not from the delivery.
        what = "Radio call " + Number(m.item) + (m.text.empty() ? "" : " “" + Escape(m.text) + "”") +
               (m.until >= 0 ? "; confirmed after " + SpanText(m.until - m.at) : "; never confirmed");
        break;
      case Mishap::kIncident:
        // For value 2 the item is the train number; the other incident entries do not use it.
        what = m.value == 1   ? "Track 7 closed: the platform wagon alarm"
               : m.value == 2 ? "Train " + Number(m.item) + " let into the closed track 7"
               : m.value == 3 ? "All clear on track 7: the closed track was kept free"
                              : "The operator was dismissed";
        break;
      // Skipped at the top of the loop; the case is here so that the switch names every kind.
      case Mishap::kRefusal:
        break;
    }
    // The description goes in as it is, so any free text must be escaped where it is built, as the
    // radio call's is.
    out += "<tr><td>" + SecondsText(m.at) + "</td><td>" + what + "</td></tr>\n";
  }
  out += any ? "</table>\n" : "<p>Nothing else.</p>\n";
}

}  // namespace

// The percentage is rounded in integers by adding half the divisor: 5 on time of 8 due is 62.5 %,
// and (1000 + 8) / 16 gives 63. With nothing due the share is 100, which also avoids dividing by
// zero. On-time movements are always among those due, so the share cannot exceed 100.
ShiftScore ScoreShift(const ShiftRecord& r) {
  ShiftScore s;
  for (const Movement& m : r.movements) {
    if (m.done) {
      ++s.done;
      s.totalDelay += m.delay;
      if (m.delay <= kOnTimeMinutes) {
        ++s.onTime;
      } else {
        ++s.late;
      }
    }
    // A movement done ahead of its planned time counts as due, so early work earns credit. A
    // deleted line whose time has come is due too and counts as not done, so deleting it does not
    // raise the score. The end itself is included: planned 1430 is due in a shift ending at
    // 14:30:00.
    const bool due = m.done || HhmmSeconds(m.planTime) <= r.end;
    if (!due) continue;
    ++s.due;
    if (!m.done) ++s.notDone;
  }
  for (const Mishap& m : r.mishaps) {
    // Includes calls that were announced but not delivered by the end, since those are never given
    // a confirmation time.
    if (m.kind == Mishap::kCall && m.until < 0) ++s.unconfirmedCalls;
  }
  // Rounded half up, in whole numbers.
  s.score = s.due == 0 ? 100 : (200 * s.onTime + s.due) / (2 * s.due);
  // The call penalty grows with each call, while the closed track costs its amount once however
  // many trains entered. Together they can exceed the share, hence the floor at 0.
  s.score -= kUnconfirmedCallPenalty * s.unconfirmedCalls + (r.trainInClosedTrack ? kClosedTrackPenalty : 0);
  s.score = std::max(0, s.score);
  return s;
}

std::string ReportHtml(const ShiftRecord& r, const ReportHeader& header) {
  const ShiftScore score = ScoreShift(r);
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Source, version and played text come from outside this code and are escaped; the numbers and
  // clock texts are written directly.
  out += "<title>Zolmer shift report: " + Escape(header.source) + "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>Zolmer signal box: shift report</h1>\n<table class=\"facts\">\n";
  out += "<tr><th>Recording</th><td>" + Escape(header.source) + "</td></tr>\n";
  out += "<tr><th>Seed</th><td>" + std::to_string(header.seed) + "</td></tr>\n";
  out += "<tr><th>Started</th><td>clock " + ClockText(header.startClock) + "</td></tr>\n";
  // The length cannot be negative, because the record only ever moves its end forward from the
  // start.
  out += "<tr><th>Simulated</th><td>" + SecondsText(r.start) + " to " + SecondsText(r.end) + " (" +
         SpanText(r.end - r.start) + ")</td></tr>\n";
  out += "<tr class=\"played\"><th>Played</th><td>" + Escape(header.played) + "</td></tr>\n";
  out += "<tr><th>Program</th><td>zolmer " + Escape(header.version) + "</td></tr>\n</table>\n";

  out +=
      "<section>\n<h2>Platform occupation</h2>\n<p>One row per track section, time across. A bar is an "
      "occupation, labelled with its train number where it fits; blue shading is a set route; a black mark is "
      "a planned time; orange bars belong to movements done more than " +
      Number(kOnTimeMinutes) + " minutes late.</p>\n";
  Chart(out, r);
  out += "</section>\n<section>\n<h2>Punctuality</h2>\n";
  Punctuality(out, r, score);
  out += "</section>\n<section>\n<h2>What went wrong</h2>\n";
  Mishaps(out, r);
  out += "</section>\n<section>\n<h2>Score</h2>\n<p class=\"score\"><strong>" + Number(score.score) +
         "</strong> of 100</p>\n";
  // The limits are inserted from the constants that ScoreShift uses, so changed values show up
  // here by themselves. The wording of the rule is fixed text and has to follow any change in how
  // the score is worked out.
  out +=
      "<p class=\"rule\">The score is the share of the movements due that were done on time, as a whole "
      "percentage (rounded half up), minus " +
      Number(kUnconfirmedCallPenalty) + " for each radio call not confirmed by the end and minus " +
      Number(kClosedTrackPenalty) +
      " if a train was let into the closed track 7; it is never below 0. A movement is due when its planned time "
      "has come by the end of the session, or when it was done; it is on time when it was done with a delay of at "
      "most " +
      Number(kOnTimeMinutes) + " minutes. Here: " + Number(score.onTime) + " of " + Number(score.due) + " on time, " +
      Number(score.unconfirmedCalls) + " unconfirmed calls" +
      (r.trainInClosedTrack ? ", a train in the closed track" : "") + ".</p>\n</section>\n</body>\n</html>\n";
  return out;
}

// Unknown times become empty fields, so each row keeps nine columns. Unlike the HTML table, a line
// that is not yet due is simply "no".
std::string ReportCsv(const ShiftRecord& r) {
  std::string out = "train,action,from,to,planned,executed,reached,delay_minutes,done\n";
  for (const Movement& m : r.movements) {
    out += Number(m.train) + "," + ActionText(m.action) + "," + Name(r, m.from) + "," + Name(r, m.to) + "," +
           HhmmText(m.planTime) + "," + (m.executed >= 0 ? SecondsText(m.executed) : "") + "," +
           (m.reached >= 0 ? SecondsText(m.reached) : "") + "," + Number(m.delay) + "," +
           (m.done      ? "yes"
            : m.deleted ? "deleted"
                        : "no") +
           "\n";
  }
  return out;
}

}  // namespace zolmer

namespace zolmer {

bool WriteReportFile(const std::string& path, const std::string& text, std::string& err) {
  return ReplaceFile(
      path,
      [&text](std::FILE* file, std::string& why) {
        // With an item size of 1, fwrite returns the number of bytes written, so a short write is
        // noticed and reported through why. Empty text passes, as 0 equals 0.
        if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return true;
        why = "a write failed";
        return false;
      },
      err);
}

// Keeps the log's directory, slash included, and replaces the file name: "logs/run.txt" gives
// "logs/ZOLMER.html", and "run.txt" gives "ZOLMER.html". Logs in the same directory therefore
// share one report path.
std::string ReportPathOfLog(const std::string& logPath) {
  const std::size_t slash = logPath.rfind('/');
  return (slash == std::string::npos ? std::string() : logPath.substr(0, slash + 1)) + "ZOLMER.html";
}

}  // namespace zolmer
