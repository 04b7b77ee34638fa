#include "report/shift_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "model/replace_file.h"

namespace zolmer {
namespace {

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

constexpr const char* kActionWords[] = {"arrival", "departure", "movement", "shunt", "announced arrival"};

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

std::string ClockText(Millis ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000 % 24),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return text;
}

std::string SpanText(int seconds) {
  const int h = seconds / 3600;
  const int m = seconds / 60 % 60;
  const int s = seconds % 60;
  std::string text = h > 0 ? std::to_string(h) + " h " : "";
  return text + std::to_string(m) + " min " + std::to_string(s) + " s";
}

std::string Name(const ShiftRecord& r, int section) {
  return section >= 1 && section <= kSectionCount ? r.sectionNames[static_cast<std::size_t>(section)] : "?";
}

std::string Number(int n) {
  return std::to_string(n);
}

// Several boxes share a name ("Ahp"): their rows also show the row number.
std::string RowName(const ShiftRecord& r, int section) {
  const std::string name = Name(r, section);
  const auto same = std::count(r.sectionNames.begin(), r.sectionNames.end(), name);
  return same > 1 ? name + " " + Number(section) : name;
}

bool LateBar(const ShiftRecord& r, const Occupation& o) {
  for (const Movement& m : r.movements) {
    if (!m.done || m.delay <= kOnTimeMinutes || m.train != o.train || m.executed > o.from) continue;
    if (m.reached < 0 || o.from <= m.reached) return true;
  }
  return false;
}

// Chart geometry, in SVG user units.
constexpr int kChartWidth = 1000;
constexpr int kNameWidth = 42;
constexpr int kAxisHeight = 16;
constexpr int kRowHeight = 11;
// Room for the half of the last time label that lies right of its tick.
constexpr int kRightMargin = 14;

struct Scale {
  int from;
  int to;
  double X(int seconds) const {
    const int span = std::max(1, to - from);
    return kNameWidth + static_cast<double>(seconds - from) * (kChartWidth - kNameWidth - kRightMargin) / span;
  }
};

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Minutes between ticks: the first step that keeps the axis to at most 16 ticks.
int TickMinutes(int span) {
  for (const int step : {1, 2, 5, 10, 15, 30, 60, 120, 240}) {
    if (span / (step * 60) <= 16) return step;
  }
  return 480;
}

void Chart(std::string& out, const ShiftRecord& r) {
  const Scale scale{r.start, r.end};
  const int height = kAxisHeight + kSectionCount * kRowHeight + 2;
  out += "<svg class=\"chart\" viewBox=\"0 0 " + Number(kChartWidth) + " " + Number(height) +
         "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"platform occupation chart\">\n";
  const int step = TickMinutes(r.end - r.start) * 60;
  for (int t = (r.start + step - 1) / step * step; t <= r.end; t += step) {
    const std::string x = Fixed(scale.X(t));
    out += "<line class=\"grid\" x1=\"" + x + "\" y1=\"" + Number(kAxisHeight - 3) + "\" x2=\"" + x + "\" y2=\"" +
           Number(height) + "\"/><text x=\"" + x + "\" y=\"10\" text-anchor=\"middle\">" + SecondsText(t).substr(0, 5) +
           "</text>\n";
  }
  for (int s = 1; s <= kSectionCount; ++s) {
    const int y = kAxisHeight + (s - 1) * kRowHeight;
    out += "<g class=\"row\" data-section=\"" + Number(s) + "\">";
    out += "<text class=\"name\" x=\"2\" y=\"" + Number(y + 8) + "\">" + Escape(RowName(r, s)) + "</text>";
    out += "<line class=\"grid\" x1=\"" + Number(kNameWidth) + "\" y1=\"" + Number(y + kRowHeight) + "\" x2=\"" +
           Number(kChartWidth - kRightMargin) + "\" y2=\"" + Number(y + kRowHeight) + "\"/>";
    for (const RouteShade& shade : r.routes) {
      if (shade.section != s) continue;
      out += "<rect class=\"route\" x=\"" + Fixed(scale.X(shade.from)) + "\" y=\"" + Number(y + 1) + "\" width=\"" +
             Fixed(std::max(0.5, scale.X(shade.to) - scale.X(shade.from))) + "\" height=\"" + Number(kRowHeight - 2) +
             "\"><title>route set " + SecondsText(shade.from) + "–" + SecondsText(shade.to) + "</title></rect>";
    }
    for (const Occupation& o : r.occupations) {
      if (o.section != s) continue;
      const double x = scale.X(o.from);
      const double w = std::max(0.5, scale.X(o.to) - x);
      const std::string train = o.train != 0 ? Number(o.train) : "?";
      out += "<rect class=\"bar" + std::string(LateBar(r, o) ? " late" : "") + "\" x=\"" + Fixed(x) + "\" y=\"" +
             Number(y + 2) + "\" width=\"" + Fixed(w) + "\" height=\"" + Number(kRowHeight - 4) + "\"><title>" + train +
             " in " + Escape(Name(r, s)) + " " + SecondsText(o.from) + "–" + SecondsText(o.to) + "</title></rect>";
      // A number only where it fits, about 4.5 units a digit.
      if (w >= 4.5 * static_cast<double>(train.size()) + 2) {
        out += "<text class=\"label\" x=\"" + Fixed(x + 1) + "\" y=\"" + Number(y + 8) + "\">" + train + "</text>";
      }
    }
    for (const Movement& m : r.movements) {
      const int at = HhmmSeconds(m.planTime);
      // Marked where the movement is planned to be: arrivals at their end box.
      const int box = m.action == 0 || m.action == 4 ? m.to : m.from;
      if (box != s || at < r.start || at > r.end) continue;
      const double x = scale.X(at);
      out += "<path class=\"planned\" d=\"M" + Fixed(x - 2.5) + " " + Number(y) + "h5l-2.5 4z\"><title>" +
             Number(m.train) + " planned " + HhmmText(m.planTime) + "</title></path>";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
}

void Punctuality(std::string& out, const ShiftRecord& r, const ShiftScore& score) {
  out +=
      "<table class=\"punctuality\">\n<tr><th class=\"n\">Train</th><th>From → to</th><th>Action</th>"
      "<th>Planned</th><th>Executed</th><th>Reached</th><th class=\"n\">Delay (min)</th><th>Done</th></tr>\n";
  for (const Movement& m : r.movements) {
    const bool late = m.done && m.delay > kOnTimeMinutes;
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
  out += "</table>\n<p class=\"totals\">Movements done: " + Number(score.done) + "; on time (within " +
         Number(kOnTimeMinutes) + " minutes): " + Number(score.onTime) + "; late: " + Number(score.late) +
         "; not done: " + Number(score.notDone) + ". Total delay of the movements done: " + Number(score.totalDelay) +
         " minutes.</p>\n";
}

void Mishaps(std::string& out, const ShiftRecord& r) {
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
        at += (at.empty() ? "" : ", ") + SecondsText(m->at);
      }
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
    if (!any) out += "<table class=\"events\">\n<tr><th>At</th><th>What</th></tr>\n";
    any = true;
    std::string what;
    switch (m.kind) {
      case Mishap::kBlockingPlaced:
      case Mishap::kBlockingRemoved:
        what = std::string(m.kind == Mishap::kBlockingPlaced ? "Blocking placed" : "Blocking removed") +
               (m.value == 1 ? " on movements to signal " : " on movements from signal ") + Number(m.item);
        break;
      case Mishap::kRepair:
        what = m.until >= 0 ? "Repair called; it ended at " + SecondsText(m.until) : "Repair called; still at work";
        break;
      case Mishap::kCall:
        what = "Radio call " + Number(m.item) + (m.text.empty() ? "" : " “" + Escape(m.text) + "”") +
               (m.until >= 0 ? "; confirmed after " + SpanText(m.until - m.at) : "; never confirmed");
        break;
      case Mishap::kIncident:
        what = m.value == 1   ? "Track 7 closed: the platform wagon alarm"
               : m.value == 2 ? "Train " + Number(m.item) + " let into the closed track 7"
               : m.value == 3 ? "All clear on track 7: the closed track was kept free"
                              : "The operator was dismissed";
        break;
      case Mishap::kRefusal:
        break;
    }
    out += "<tr><td>" + SecondsText(m.at) + "</td><td>" + what + "</td></tr>\n";
  }
  out += any ? "</table>\n" : "<p>Nothing else.</p>\n";
}

}  // namespace

std::string SecondsText(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string HhmmText(int hhmm) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hhmm / 100, hhmm % 100);
  return text;
}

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
    const bool due = m.done || HhmmSeconds(m.planTime) <= r.end;
    if (!due) continue;
    ++s.due;
    if (!m.done) ++s.notDone;
  }
  for (const Mishap& m : r.mishaps) {
    if (m.kind == Mishap::kCall && m.until < 0) ++s.unconfirmedCalls;
  }
  // Rounded half up, in whole numbers.
  s.score = s.due == 0 ? 100 : (200 * s.onTime + s.due) / (2 * s.due);
  s.score -= kUnconfirmedCallPenalty * s.unconfirmedCalls + (r.trainInClosedTrack ? kClosedTrackPenalty : 0);
  s.score = std::max(0, s.score);
  return s;
}

std::string ReportHtml(const ShiftRecord& r, const ReportHeader& header) {
  const ShiftScore score = ScoreShift(r);
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<title>Zolmer shift report: " + Escape(header.source) + "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>Zolmer signal box: shift report</h1>\n<table class=\"facts\">\n";
  out += "<tr><th>Recording</th><td>" + Escape(header.source) + "</td></tr>\n";
  out += "<tr><th>Seed</th><td>" + std::to_string(header.seed) + "</td></tr>\n";
  out += "<tr><th>Started</th><td>clock " + ClockText(header.startClock) + "</td></tr>\n";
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
        if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return true;
        why = "a write failed";
        return false;
      },
      err);
}

std::string ReportPathOfLog(const std::string& logPath) {
  const std::size_t slash = logPath.rfind('/');
  return (slash == std::string::npos ? std::string() : logPath.substr(0, slash + 1)) + "ZOLMER.html";
}

}  // namespace zolmer
