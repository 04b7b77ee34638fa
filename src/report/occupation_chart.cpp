/*
 * Lays out a finished shift as a flat list of marks: the time axis first, then for each section
 * its name, route shades, occupation bars with labels, and planned times. The order matters twice:
 * SVG paints later marks over earlier ones, so bars cover route shading and labels lie on their
 * bars, and the report starts a new group whenever the section changes. It expects a record that
 * has been through End, because an interval still open has -1 as its end and would be drawn as a
 * sliver.
 */
#include "report/occupation_chart.h"

#include <algorithm>
#include <cstdio>

namespace zolmer {
namespace {

constexpr int kChartWidth = 1000;
constexpr int kNameWidth = 50;
constexpr int kAxisHeight = 16;
constexpr int kRowHeight = 11;
// Room for the half of the last time label that lies right of its tick.
constexpr int kRightMargin = 16;

// Maps seconds onto the 934 units between the name column and the right margin. For a shift of
// 3600 s, a moment 1800 s in lands at 50 + 1800 * 934 / 3600 = 517. The span is at least 1, so a
// record with equal start and end does not divide by zero.
struct Scale {
  int from;
  int to;
  double X(int seconds) const {
    const int span = std::max(1, to - from);
    return kNameWidth + static_cast<double>(seconds - from) * (kChartWidth - kNameWidth - kRightMargin) / span;
  }
};

// Minutes between ticks: the first step that keeps the axis to at most 16 ticks.
int TickMinutes(int span) {
  // Four hours give 15-minute ticks: 14400 / 600 is 24, too many, but 14400 / 900 is 16.
  for (const int step : {1, 2, 5, 10, 15, 30, 60, 120, 240}) {
    if (span / (step * 60) <= 16) return step;
  }
  return 480;
}

// Splits the digits, as hhmm is not a count of minutes: 1435 becomes 14 * 3600 + 35 * 60 = 52500.
int HhmmSeconds(int hhmm) {
  return hhmm / 100 * 3600 + hhmm % 100 * 60;
}

std::string Name(const ShiftRecord& r, int section) {
  return section >= 1 && section <= kSectionCount ? r.sectionNames[static_cast<std::size_t>(section)] : "?";
}

// Several boxes share a name ("Ahp"): their rows also show the row number.
std::string RowName(const ShiftRecord& r, int section) {
  const std::string name = Name(r, section);
  const auto same = std::count(r.sectionNames.begin(), r.sectionNames.end(), name);
  return same > 1 ? name + " " + std::to_string(section) : name;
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

bool LateOccupation(const ShiftRecord& r, const Occupation& o) {
  for (const Movement& m : r.movements) {
    // The bar must start no earlier than the execution and, once the arrival is known, no later
    // than it. Executed at 36000 and reached at 36300, a late movement colours a bar from 36120
    // but not one from 36400.
    if (!m.done || m.delay <= kOnTimeMinutes || m.train != o.train || m.executed > o.from) continue;
    if (m.reached < 0 || o.from <= m.reached) return true;
  }
  return false;
}

OccupationChart ChartOfShift(const ShiftRecord& r) {
  OccupationChart chart;
  chart.width = kChartWidth;
  chart.height = kAxisHeight + kSectionCount * kRowHeight + 2;
  const Scale scale{r.start, r.end};
  auto add = [&chart](ChartMark mark) { chart.marks.push_back(std::move(mark)); };

  const int step = TickMinutes(r.end - r.start) * 60;
  // Rounds the start up to a whole step: 36100 with a step of 900 puts the first tick at 36900.
  for (int t = (r.start + step - 1) / step * step; t <= r.end; t += step) {
    const double x = scale.X(t);
    add({ChartMark::kGrid, 0, x, kAxisHeight - 3, 0, static_cast<double>(chart.height - kAxisHeight + 3), "", ""});
    add({ChartMark::kTick, 0, x, 10, 0, 0, SecondsText(t).substr(0, 5), ""});
  }
  for (int s = 1; s <= kSectionCount; ++s) {
    const double y = kAxisHeight + (s - 1) * kRowHeight;
    add({ChartMark::kName, s, 2, y + 8, 0, 0, RowName(r, s), ""});
    add({ChartMark::kGrid, s, kNameWidth, y + kRowHeight, kChartWidth - kRightMargin - kNameWidth, 0, "", ""});
    for (const RouteShade& shade : r.routes) {
      if (shade.section != s) continue;
      const double x = scale.X(shade.from);
      add({ChartMark::kRoute, s, x, y + 1, std::max(0.5, scale.X(shade.to) - x), kRowHeight - 2, "",
           "route set " + SecondsText(shade.from) + "–" + SecondsText(shade.to)});
    }
    for (const Occupation& o : r.occupations) {
      if (o.section != s) continue;
      const double x = scale.X(o.from);
      // Very short stays keep half a unit of width, so they remain visible.
      const double w = std::max(0.5, scale.X(o.to) - x);
      const std::string train = o.train != 0 ? std::to_string(o.train) : "?";
      add({LateOccupation(r, o) ? ChartMark::kLateBar : ChartMark::kBar, s, x, y + 2, w, kRowHeight - 4, "",
           train + " in " + Name(r, s) + " " + SecondsText(o.from) + "–" + SecondsText(o.to)});
      // A four-digit number needs 4 * 4.5 + 2 = 20 units, about 77 s of a one-hour shift; narrower
      // bars keep the number in their title only.
      if (w >= kChartSignWidth * static_cast<double>(train.size()) + 2) {
        add({ChartMark::kLabel, s, x + 1, y + 8, w - 1, 0, train, ""});
      }
    }
    for (const Movement& m : r.movements) {
      const int at = HhmmSeconds(m.planTime);
      // Marked where the movement is planned to be: arrivals at their end box.
      const int box = m.action == 0 || m.action == 4 ? m.to : m.from;
      if (box != s || at < r.start || at > r.end) continue;
      // The triangle is 5 wide, so shifting it by 2.5 centres it on the planned time.
      add({ChartMark::kPlanned, s, scale.X(at) - 2.5, y, 5, 4, "",
           std::to_string(m.train) + " planned " + HhmmText(m.planTime)});
    }
  }
  return chart;
}

}  // namespace zolmer
