// The platform occupation chart as marks in one coordinate space, so that the
// report's SVG and the manual's picture of it draw the same chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/shift_record.h"

namespace zolmer {

struct ChartMark {
  enum Kind : std::uint8_t {
    kGrid,     // a line from (x, y) to (x + w, y + h)
    kTick,     // a time on the axis, centred on x, its baseline at y
    kName,     // a row's section name, baseline at y
    kRoute,    // a box: a set route
    kBar,      // a box: an occupation
    kLateBar,  // a box: an occupation by a movement done late
    kLabel,    // a bar's train number, baseline at y
    kPlanned,  // a small triangle, w wide and h high, its top left at (x, y)
  };
  Kind kind = kGrid;
  int section = 0;  // the row, 0 for the axis
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  std::string text;   // of a tick, name or label
  std::string title;  // what the mark stands for, in words
};

struct OccupationChart {
  int width = 0;
  int height = 0;
  std::vector<ChartMark> marks;  // the axis first, then row by row
};

// Wider than the widest label a bar can show at this many units a sign.
inline constexpr double kChartSignWidth = 4.5;

OccupationChart ChartOfShift(const ShiftRecord& record);

// "hh:mm:ss" of simulated seconds, and "hh:mm" of an hhmm time.
std::string SecondsText(int seconds);
std::string HhmmText(int hhmm);

// A movement done more than this many minutes late is late; an occupation
// is late when it belongs to such a movement.
inline constexpr int kOnTimeMinutes = 3;
bool LateOccupation(const ShiftRecord& record, const Occupation& o);

}  // namespace zolmer
