/*
 * Judges the interlocking's state after each pass, and the log text as it arrives, and returns a
 * breach in words or an empty string. The routes are parsed once from the station text and found
 * through an index that ignores direction. SafetyRules carries state from pass to pass: Start
 * takes the first snapshot of held switches, Commanded notes the switch commands during a pass,
 * and AfterPass uses up those notes and takes the next snapshot. LogRules works apart from it,
 * with Feed for new bytes and Finish once at the end.
 */
#include "soak/safety_rules.h"

#include <algorithm>
#include <cstdlib>

#include "data/station_block.h"

namespace zolmer {
namespace {

constexpr std::string_view kRouteTableFirstRow = "5,12,";
constexpr std::string_view kKinds[] = {"Bericht:", "FOUT   :", "RIJWEG :", "SEIN   :", "TREIN  :", "PROCPLN:"};

// The smaller section goes first, so 5 to 12 and 12 to 5 share the key 5 * 49 + 12 = 257 with 48
// sections. Keys stay distinct as long as both numbers lie in 0 to kSectionCount.
int PairKey(int a, int b) {
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  return lo * (kSectionCount + 1) + hi;
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// "hh:mm:ss" with minutes and seconds below 60; hours run on past 24.
bool Stamp(std::string_view text, int& seconds) {
  int h = 0, m = 0, s = 0;
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return false;
  if (!Digits(text, 0, 2, h) || !Digits(text, 3, 2, m) || !Digits(text, 6, 2, s)) return false;
  if (m > 59 || s > 59) return false;
  seconds = (h * 60 + m) * 60 + s;
  return true;
}

// "dd.mm.yyyy hh:mm:ss " of the computer's clock.
bool DateStamp(std::string_view text) {
  int d = 0, mo = 0, y = 0, ignored = 0;
  // The length test comes first, as the fixed positions after it are read without a check of their
  // own.
  return text.size() >= 20 && text[2] == '.' && text[5] == '.' && text[10] == ' ' && text[19] == ' ' &&
         Digits(text, 0, 2, d) && Digits(text, 3, 2, mo) && Digits(text, 6, 4, y) && d >= 1 && d <= 31 && mo >= 1 &&
         mo <= 12 && Stamp(text.substr(11, 8), ignored);
}

std::vector<RuleRoute> ReadRoutes() {
  std::vector<RuleRoute> routes;
  std::string_view block = kStationBlock;
  // The newline in front makes the marker match only at the start of a line; the step after the
  // search skips that newline.
  std::size_t at = block.find(std::string("\n") + std::string(kRouteTableFirstRow));
  if (at == std::string_view::npos) std::abort();
  ++at;
  while (at < block.size()) {
    const std::size_t end = block.find('\n', at);
    std::string_view line = block.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? block.size() : end + 1;
    if (line.substr(0, 4) == "999,") break;
    // from,to,switch groups,flank groups; a negative end marks a one-way row.
    const std::size_t c1 = line.find(',');
    const std::size_t c2 = line.find(',', c1 + 1);
    const std::size_t c3 = line.find(',', c2 + 1);
    RuleRoute r;
    r.lo = std::abs(std::atoi(std::string(line.substr(0, c1)).c_str()));
    r.hi = std::abs(std::atoi(std::string(line.substr(c1 + 1, c2 - c1 - 1)).c_str()));
    const std::string_view groups = line.substr(c2 + 1, c3 - c2 - 1);
    // Each group is two digits of number and one of code: 031 needs switch 3 in position 1, and
    // 122 passes section 12. One or two characters left over at the end are ignored.
    for (std::size_t g = 0; g + 2 < groups.size(); g += 3) {
      int number = 0, code = 0;
      if (!Digits(groups, g, 2, number) || !Digits(groups, g + 2, 1, code)) std::abort();
      if (code <= 1) {
        r.switches.emplace_back(number, code);
      } else {
        r.sections.push_back(number);
      }
    }
    routes.push_back(std::move(r));
  }
  return routes;
}

bool Held(const Station& st, int w) {
  return st.SwitchRouteLock[w] > 0 || st.SwitchTimeLock[w] > 0 || st.SwitchOccupancy[w] > 0;
}

// Whether a route to `to` locks section s: one it passes, or its end.
bool LocksSection(const RuleRoute& r, int to, int s) {
  return s == to || std::find(r.sections.begin(), r.sections.end(), s) != r.sections.end();
}

}  // namespace

const std::vector<RuleRoute>& RuleRoutes() {
  static const std::vector<RuleRoute> routes = ReadRoutes();
  return routes;
}

int HandThrownSwitch(std::string_view key) {
  if (key.size() != 1) return 0;
  switch (key[0]) {
    case 'a':
      return 1;
    case 's':
      return 2;
    case 'd':
      return 3;
    case 'f':
      return 4;
    default:
      return 0;
  }
}

// The index is sized by its largest key and holds row + 1, so that the initial 0 can mean no
// route.
SafetyRules::SafetyRules() : pairIndex_(static_cast<std::size_t>(PairKey(kSectionCount, kSectionCount) + 1), 0) {
  const auto& routes = RuleRoutes();
  for (std::size_t i = routes.size(); i-- > 0;) {
    const RuleRoute& r = routes[i];
    if (r.lo < 0 || r.lo > kSectionCount || r.hi < 0 || r.hi > kSectionCount) continue;
    // Walking backwards leaves the first row of a pair in place.
    pairIndex_[static_cast<std::size_t>(PairKey(r.lo, r.hi))] = static_cast<int>(i) + 1;
  }
  needed_.fill(-1);
}

const RuleRoute* SafetyRules::RouteOf(int from, int to) const {
  if (from < 0 || from > kSectionCount || to < 0 || to > kSectionCount) return nullptr;
  const int row = pairIndex_[static_cast<std::size_t>(PairKey(from, to))];
  return row == 0 ? nullptr : &RuleRoutes()[static_cast<std::size_t>(row - 1)];
}

// Needed before the first AfterPass: the zeroed array would otherwise read as every switch being
// held in position 0.
void SafetyRules::Start(const Station& st) {
  for (int w = 1; w <= kSwitchCount; ++w) {
    heldPosition_[static_cast<std::size_t>(w)] = Held(st, w) ? st.SwitchPosition[w] : -1;
  }
  unsafeFor_.fill(0);
}

// Has to run while st still shows the old position, or the comparison would find no change. The
// switch is marked even if the command is lawful, which keeps AfterPass from judging the move
// again. Commanding a held switch to the position it already has breaks nothing.
void SafetyRules::Commanded(const Station& st, int w, int position) {
  ++checks_;
  if (w < 1 || w > kSwitchCount) return;
  commanded_[static_cast<std::size_t>(w)] = true;
  if (commandBroken_.empty() && Held(st, w) && st.SwitchPosition[w] != position) {
    commandBroken_ = "(a) switch " + std::to_string(w) + " was held in position " +
                     std::to_string(st.SwitchPosition[w]) + " and is now commanded to " + std::to_string(position);
  }
}

std::string SafetyRules::HeadOnRoutes(const Station& st) const {
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalRouteState[g] <= 0) continue;
    const RuleRoute* r = RouteOf(st.SignalRouteFrom[g], st.SignalRouteTo[g]);
    if (r == nullptr) continue;
    for (int h = g + 1; h <= kSignalCount; ++h) {
      if (st.SignalRouteState[h] <= 0) continue;
      // Direction is read from the section numbers: 5 to 12 rises and 12 to 5 falls. Two routes
      // that both rise, or both fall, are not head-on.
      if ((st.SignalRouteFrom[g] > st.SignalRouteTo[g]) == (st.SignalRouteFrom[h] > st.SignalRouteTo[h])) continue;
      const RuleRoute* o = RouteOf(st.SignalRouteFrom[h], st.SignalRouteTo[h]);
      if (o == nullptr) continue;
      std::string common;
      const int otherTo = st.SignalRouteTo[h];
      // The other route's end is tried first, then the sections it passes, then its switches, and
      // the first match is kept. The section a route starts from is not compared as such.
      if (LocksSection(*r, st.SignalRouteTo[g], otherTo)) common = "section " + std::to_string(otherTo);
      for (const int s : o->sections) {
        if (common.empty() && LocksSection(*r, st.SignalRouteTo[g], s)) common = "section " + std::to_string(s);
      }
      for (const auto& [w, p] : o->switches) {
        for (const auto& [v, q] : r->switches) {
          if (common.empty() && v == w) common = "switch " + std::to_string(w);
        }
      }
      if (!common.empty()) {
        return "(e) the routes from signals " + std::to_string(g) + " and " + std::to_string(h) +
               " lead towards each other over " + common;
      }
    }
  }
  return {};
}

std::string SafetyRules::AfterPass(const Station& st, int handKey) {
  std::string broken = commandBroken_;
  commandBroken_.clear();
  // (a): a switch commanded in this pass was judged when it was commanded;
  // one whose position changed without a command is judged here.
  ++checks_;
  for (int w = 1; w <= kSwitchCount; ++w) {
    const int held = heldPosition_[static_cast<std::size_t>(w)];
    const bool commanded = commanded_[static_cast<std::size_t>(w)];
    // Flags and snapshot are renewed for each switch even after a breach, since the next pass is
    // judged against them.
    commanded_[static_cast<std::size_t>(w)] = false;
    if (broken.empty() && held >= 0 && w != handKey && !commanded && st.SwitchPosition[w] != held) {
      broken = "(a) switch " + std::to_string(w) + " was held in position " + std::to_string(held) +
               " and is now commanded to " + std::to_string(st.SwitchPosition[w]);
    }
    const bool nowHeld = Held(st, w);
    heldPosition_[static_cast<std::size_t>(w)] = nowHeld ? st.SwitchPosition[w] : -1;
  }

  // (b)
  ++checks_;
  for (int g = 0; g <= kSignalCount; ++g) {
    int& unsafe = unsafeFor_[static_cast<std::size_t>(g)];
    if (st.SignalAspect[g] != 1) {
      unsafe = 0;
      continue;
    }
    std::string why;
    const RuleRoute* r = RouteOf(st.SignalRouteFrom[g], st.SignalRouteTo[g]);
    if (r == nullptr) {
      why = "has no route of the table (" + std::to_string(st.SignalRouteFrom[g]) + " to " +
            std::to_string(st.SignalRouteTo[g]) + ")";
    } else {
      for (const auto& [w, p] : r->switches) {
        // Both positions must match: a switch lying right but commanded away fails, and so does
        // one commanded right but not there yet.
        if (st.SwitchActualPosition[w] != p || st.SwitchPosition[w] != p) {
          why = "has switch " + std::to_string(w) + " out of position " + std::to_string(p);
        } else if (st.SwitchRouteLock[w] <= 0) {
          why = "has switch " + std::to_string(w) + " not route-locked";
        } else if (st.SwitchOccupancy[w] > 0) {
          why = "has a train on switch " + std::to_string(w);
        }
        if (!why.empty()) break;
      }
    }
    // One unsafe pass gives a count of 1 and is let through; the second gives 2 and is reported.
    // The count goes up before broken is tested, so it stays right while another breach is being
    // reported.
    if (why.empty()) {
      unsafe = 0;
    } else if (++unsafe > 1 && broken.empty()) {
      broken =
          "(b) signal " + std::to_string(g) + " shows proceed for " + std::to_string(unsafe) + " passes but " + why;
    }
  }

  // (c)
  ++checks_;
  std::vector<int> touched;
  for (int g = 0; g <= kSignalCount && broken.empty(); ++g) {
    if (st.SignalRouteState[g] != 1) continue;
    const RuleRoute* r = RouteOf(st.SignalRouteFrom[g], st.SignalRouteTo[g]);
    if (r == nullptr) continue;
    for (const auto& [w, p] : r->switches) {
      // The first route to need a switch writes its position here, and a later one must agree;
      // touched remembers which entries were written.
      int& need = needed_[static_cast<std::size_t>(w)];
      if (need == -1) {
        need = p;
        touched.push_back(w);
      } else if (need != p) {
        broken = "(c) two set routes need switch " + std::to_string(w) + " in different positions (one from signal " +
                 std::to_string(g) + ")";
        break;
      }
    }
  }
  // Without this the next pass would compare its routes with the needs of this one.
  for (const int w : touched) needed_[static_cast<std::size_t>(w)] = -1;

  // (e)
  ++checks_;
  if (broken.empty()) broken = HeadOnRoutes(st);
  return broken;
}

std::string LogRules::Feed(std::string_view text) {
  pending_ += text;
  std::size_t start = 0;
  std::string broken;
  // Only whole lines are taken: after "ab\r" nothing is checked yet, and a following "\ncd"
  // completes that line and leaves cd pending.
  for (std::size_t nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n', start)) {
    std::string_view line(pending_.data() + start, nl - start);
    start = nl + 1;
    ++lineNumber_;
    ++checks_;
    if (line.empty() || line.back() != '\r') {
      broken = "(d) log line " + std::to_string(lineNumber_) + " does not end in CR LF";
    } else {
      line.remove_suffix(1);
      broken = CheckLine(line);
    }
    if (!broken.empty()) break;
  }
  pending_.erase(0, start);
  return broken;
}

std::string LogRules::CheckLine(std::string_view line) {
  const std::string at = "(d) log line " + std::to_string(lineNumber_);
  const std::string quoted = ": \"" + std::string(line.substr(0, 60)) + "\"";
  if (emptyAfterEnd_ >= 0) {
    // From 0 at the end line the count runs to 5; a sixth empty line fails, as does a line with
    // text.
    if (!line.empty() || ++emptyAfterEnd_ > 5) return at + " follows the end" + quoted;
    return {};
  }
  if (lineNumber_ == 1) {
    if (!DateStamp(line) || line.substr(20) != "Begin programma.") return at + " is not the start line" + quoted;
    return {};
  }
  if (DateStamp(line) && line.substr(20) == "Einde programma.") {
    emptyAfterEnd_ = 0;
    return {};
  }
  int stamp = 0;
  // Stamp vouches for eight characters and the "; " test for ten, so neither substr here nor the
  // one for the kind can start past the end of the line, which would throw.
  if (!Stamp(line, stamp) || line.substr(8, 2) != "; ") return at + " has no valid time stamp" + quoted;
  bool known = false;
  for (const std::string_view kind : kKinds) known = known || line.substr(10, kind.size()) == kind;
  if (!known) return at + " has no known kind" + quoted;
  // Equal stamps pass, and the initial -1 lets 00:00:00 be the first.
  if (stamp < lastStamp_) return at + " is stamped before the line above it" + quoted;
  lastStamp_ = stamp;
  return {};
}

// A log with no end line passes the last test, as emptyAfterEnd_ is then still -1; after an end
// line, a count other than five fails.
std::string LogRules::Finish() {
  ++checks_;
  if (!pending_.empty()) return "(d) the log ends in a torn line: \"" + pending_.substr(0, 60) + "\"";
  if (lineNumber_ == 0) return "(d) the log is empty";
  if (emptyAfterEnd_ >= 0 && emptyAfterEnd_ != 5) return "(d) the end line is not followed by five empty lines";
  return {};
}

}  // namespace zolmer
