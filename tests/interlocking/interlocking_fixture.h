// Helpers for driving the interlocking through its own procedures.
#pragma once

#include <string>
#include <vector>

#include "display/switch_drawing.h"
#include "interlocking/route_request.h"
#include "interlocking/route_setting.h"
#include "model/event_log.h"
#include "support/test_sim.h"

namespace zolmer::testing {

constexpr int kSignal84 = 30;   // right end of section 13 ("30")
constexpr int kSignal162 = 60;  // right end of section 28 ("9")

// The log lines after the start line, without their time stamps.
inline std::vector<std::string> LogEvents(const TestSim& t) {
  std::vector<std::string> events;
  const std::string log = t.Log();
  std::size_t pos = log.find("\r\n");
  while (pos != std::string::npos && pos + 2 < log.size()) {
    const std::size_t end = log.find("\r\n", pos + 2);
    const std::string line = log.substr(pos + 2, end - pos - 2);
    if (line.size() > 10 && line[8] == ';') events.push_back(line.substr(10));
    pos = end;
  }
  return events;
}

inline bool Logged(const TestSim& t, const std::string& event) {
  for (const std::string& e : LogEvents(t)) {
    if (e == event) return true;
  }
  return false;
}

// The operator's two clicks in a route mode, carried out at once.
inline void Request(TestSim& t, int mode, int from, int to) {
  Station& st = t.st();
  st.RouteMode = mode;
  st.ClickedSection = from;
  HandleRouteClick(*t.sim);
  st.ClickedSection = to;
  HandleRouteClick(*t.sim);
}

// Runs passes until every switch has reached its commanded position.
inline void SettleSwitches(TestSim& t) {
  for (int i = 0; i < 7000; ++i) {
    bool moving = false;
    for (int w = 1; w <= kSwitchCount; ++w)
      moving = moving || t.st().SwitchActualPosition[w] != t.st().SwitchPosition[w];
    if (!moving) return;
    t.Passes(1);
  }
}

}  // namespace zolmer::testing
