/*
 * Folds the simulation's events into intervals and plan movements. Begin comes first, taking
 * names, signal numbers and standing trains; Observed then updates the lists event by event; End
 * closes what is still open and appends the lines left in the plan. Until closed, an occupation or
 * route shade has -1 as its end, and per-section indexes point back to it. A plan line that was
 * executed but not completed waits in underway_, which preserves its first starting box.
 */
#include "report/shift_record.h"

#include <algorithm>

#include "model/event_log.h"
#include "plan/process_plan.h"

namespace zolmer {
namespace {

// The boxes a route's element list passes through, then its end box.
std::vector<int> RouteSections(std::string_view elements, int to) {
  std::vector<int> sections;
  // The list is read in groups of three characters: two digits for the number and one for the
  // kind, of which only '2' is taken. "072" yields section 7; an incomplete group at the end is
  // ignored.
  for (std::size_t k = 0; k + 2 < elements.size(); k += 3) {
    if (elements[k + 2] != '2') continue;
    const int s = (elements[k] - '0') * 10 + (elements[k + 1] - '0');
    if (s >= 1 && s <= kSectionCount) sections.push_back(s);
  }
  // The end box may repeat one from the list; RouteSet still shades it once, because it skips a
  // section with an open shade.
  if (to >= 1 && to <= kSectionCount) sections.push_back(to);
  return sections;
}

bool ValidSection(int s) {
  return s >= 1 && s <= kSectionCount;
}

}  // namespace

bool PlanComplete(const Station& st) {
  for (int i = 1; i <= kPlanLineCount; ++i) {
    if (st.PlanTrainNumber[i] != 0) return false;
  }
  return true;
}

// Clears none of the lists, so it needs a fresh record. Trains already standing get bars that
// begin at the start of the shift.
void ShiftRecord::Begin(const Sim& sim) {
  const Station& st = sim.st;
  start = SimStampSeconds(st.SimTime, st.SimSeconds);
  end = start;
  for (int s = 1; s <= kSectionCount; ++s) {
    sectionNames[static_cast<std::size_t>(s)] = st.SectionName[s];
    if (st.SectionOccupancy[s] > 0) Occupy(s, st.SectionTrainNumber[s], start);
  }
  // Blocking events give a signal's index, and Observed has no station to look up the number in,
  // so the numbers are copied here.
  for (int g = 1; g <= kSignalCount; ++g) signalNumbers_[static_cast<std::size_t>(g)] = st.SignalNumber[g];
}

void ShiftRecord::Occupy(int section, int train, int at) {
  if (!ValidSection(section)) return;
  const auto s = static_cast<std::size_t>(section);
  // A box holds one open bar at a time; a repeated occupied event changes nothing until Free has
  // closed it.
  if (openOccupation_[s] != 0) return;
  occupations.push_back({section, train != 0 ? train : expected_[s], at, -1});
  // Taken after the push, the size is the index plus one, leaving 0 to mean free: the third bar
  // stores 3, and Free closes occupations[2].
  openOccupation_[s] = static_cast<int>(occupations.size());
  expected_[s] = 0;
  // The train's arrival ends the shading, so route and bar meet at the same second.
  for (const int r : openRoutes_[s]) routes[static_cast<std::size_t>(r)].to = at;
  openRoutes_[s].clear();
}

void ShiftRecord::Free(int section, int at) {
  if (!ValidSection(section)) return;
  const auto s = static_cast<std::size_t>(section);
  if (openOccupation_[s] == 0) return;
  occupations[static_cast<std::size_t>(openOccupation_[s] - 1)].to = at;
  openOccupation_[s] = 0;
}

// Train number and planned time together identify a line. The pointer goes into underway_ and is
// valid only until that vector grows or shrinks.
Movement* ShiftRecord::Executed(int train, int planTime) {
  for (Movement& m : underway_) {
    if (m.train == train && m.planTime == planTime) return &m;
  }
  return nullptr;
}

void ShiftRecord::Observed(const SimEvent& e) {
  const int at = e.seconds;
  end = std::max(end, at);
  switch (e.kind) {
    case SimEventKind::RouteSet:
      for (const int s : RouteSections(e.text, e.to)) {
        auto& open = openRoutes_[static_cast<std::size_t>(s)];
        // A section already shaded keeps its earlier shade and start time.
        if (!open.empty()) continue;
        routes.push_back({s, at, -1});
        open.push_back(static_cast<int>(routes.size()) - 1);
      }
      break;
    case SimEventKind::RouteRevoked:
      for (const int s : RouteSections(e.text, e.to)) {
        auto& open = openRoutes_[static_cast<std::size_t>(s)];
        for (const int r : open) routes[static_cast<std::size_t>(r)].to = at;
        open.clear();
      }
      break;
    case SimEventKind::RouteRefused:
    case SimEventKind::BlockingRefused:
      mishaps.push_back({Mishap::kRefusal, at, -1, 0, 0, std::string(e.text)});
      break;
    case SimEventKind::TrainStarted:
      // Remembered in case the box is reported occupied before its train number is known; Occupy
      // uses it up.
      for (const int s : RouteSections(e.text, e.to)) expected_[static_cast<std::size_t>(s)] = e.train;
      break;
    case SimEventKind::SectionOccupied:
      Occupy(e.item, e.train, at);
      break;
    case SimEventKind::SectionCleared:
      Free(e.item, at);
      break;
    case SimEventKind::TrainReached:
      if (ValidSection(e.to)) {
        // The number arrives after the head: a bar that knew no number gets it.
        const int open = openOccupation_[static_cast<std::size_t>(e.to)];
        if (open != 0 && occupations[static_cast<std::size_t>(open - 1)].train == 0) {
          occupations[static_cast<std::size_t>(open - 1)].train = e.train;
        }
      }
      for (Movement& m : movements) {
        // Only completed movements are matched, and the first arrival stands, since a time already
        // set is not overwritten.
        if (m.done && m.reached < 0 && m.train == e.train && m.to == e.to) m.reached = at;
      }
      break;
    case SimEventKind::PlanExecuted:
      // A line carried out in parts keeps the starting box of its first part; later parts move
      // only the execution time.
      if (Movement* m = Executed(e.train, e.planTime)) {
        m->executed = at;
      } else {
        underway_.push_back({e.train, 0, e.planTime, e.from, e.to, at, -1, 0, false, false});
      }
      break;
    case SimEventKind::PlanCompleted: {
      Movement m{e.train, e.action, e.planTime, e.from, e.to, at, -1, e.value, true, false};
      // The start is copied before the erase below, which would leave the pointer dangling.
      if (const Movement* begun = Executed(e.train, e.planTime)) m.from = begun->from;
      std::erase_if(underway_, [&](const Movement& u) { return u.train == e.train && u.planTime == e.planTime; });
      movements.push_back(m);
      break;
    }
    case SimEventKind::PlanRestored: {
      // Back in the plan: it counts as the line it is at the end.
      const auto it = std::find_if(movements.rbegin(), movements.rend(), [&](const Movement& m) {
        return m.done && m.train == e.train && m.planTime == e.planTime;
      });
      if (it != movements.rend()) {
        // The search ran from the back, so the latest completion is the one reopened. It is copied
        // before the erase, and std::next(it).base() is the forward iterator to the same element.
        underway_.push_back(*it);
        underway_.back().done = false;
        movements.erase(std::next(it).base());
      }
      break;
    }
    case SimEventKind::PlanDeleted: {
      Movement m{e.train, e.action, e.planTime, e.from, e.to, -1, -1, 0, false, true};
      if (const Movement* begun = Executed(e.train, e.planTime)) {
        m.from = begun->from;
        m.executed = begun->executed;
      }
      movements.push_back(m);
      break;
    }
    case SimEventKind::PlanEdited:
      // The event's value is the old train number. Waiting lines are renamed so that later events,
      // which carry the new number, still find them.
      if (e.value != e.train) {
        for (Movement& m : underway_) {
          if (m.train == e.value && m.planTime == e.planTime) m.train = e.train;
        }
      }
      break;
    case SimEventKind::BlockingPlaced:
    case SimEventKind::BlockingRemoved:
      // The signal's number is stored instead of its index, or 0 if the index is out of range. The
      // value passes through as the direction.
      mishaps.push_back(
          {e.kind == SimEventKind::BlockingPlaced ? Mishap::kBlockingPlaced : Mishap::kBlockingRemoved, at, -1,
           e.item >= 0 && e.item <= kSignalCount ? signalNumbers_[static_cast<std::size_t>(e.item)] : 0, e.value, ""});
      break;
    case SimEventKind::RepairCalled:
      mishaps.push_back({Mishap::kRepair, at, -1, 0, 0, ""});
      break;
    case SimEventKind::RepairEnded:
      for (Mishap& m : mishaps) {
        if (m.kind == Mishap::kRepair && m.until < 0) m.until = at;
      }
      break;
    case SimEventKind::CallAnnounced:
      mishaps.push_back({Mishap::kCall, at, -1, e.item, 0, ""});
      break;
    case SimEventKind::CallDelivered:
      for (Mishap& m : mishaps) {
        // An empty text marks a call as announced but not yet delivered.
        if (m.kind == Mishap::kCall && m.item == e.item && m.text.empty()) m.text = std::string(e.text);
      }
      break;
    case SimEventKind::CallConfirmed:
      for (Mishap& m : mishaps) {
        // One confirmation closes each delivered call still open; a call without text stays open
        // and later counts as unconfirmed.
        if (m.kind == Mishap::kCall && m.until < 0 && !m.text.empty()) m.until = at;
      }
      break;
    case SimEventKind::IncidentAlarm:
      // Incident entries are told apart by their value: 1 alarm, 2 train let in, 3 all clear, 4
      // dismissal. The report chooses its wording by these numbers.
      mishaps.push_back({Mishap::kIncident, at, -1, 0, 1, ""});
      break;
    case SimEventKind::IncidentEntered:
      trainInClosedTrack = true;
      mishaps.push_back({Mishap::kIncident, at, -1, e.train, 2, ""});
      break;
    case SimEventKind::IncidentAllClear:
      allClear = at;
      mishaps.push_back({Mishap::kIncident, at, -1, 0, 3, ""});
      break;
    case SimEventKind::IncidentDismissed:
      dismissed = true;
      mishaps.push_back({Mishap::kIncident, at, -1, 0, 4, ""});
      break;
    default:
      break;
  }
}

// Call it once, after the last event: a second call would append the plan's remaining lines again.
void ShiftRecord::End(const Sim& sim) {
  const Station& st = sim.st;
  end = std::max(end, SimStampSeconds(st.SimTime, st.SimSeconds));
  for (Occupation& o : occupations) {
    if (o.to < 0) o.to = end;
  }
  for (RouteShade& r : routes) {
    if (r.to < 0) r.to = end;
  }
  for (int i = 1; i <= kPlanLineCount; ++i) {
    const int train = st.PlanTrainNumber[i];
    if (train == 0) continue;
    Movement m{train, st.PlanAction[i], st.PlanTime[i], st.PlanFrom[i], st.PlanTo[i], -1,
               -1,    st.PlanDelay[i],  false,          false};
    if (const Movement* begun = Executed(train, st.PlanTime[i])) {
      m.from = begun->from;
      m.executed = begun->executed;
    }
    // As the plan's next draw would count it.
    if (st.SimTime > st.PlanTime[i] && st.SectionTrainNumber[st.PlanTo[i]] != train) {
      m.delay = DelayMinutes(st.PlanTime[i], st.SimTime);
    }
    movements.push_back(m);
  }
  // Being stable, the sort leaves lines with equal planned times in the order they were added, so
  // those recorded during the session precede those left in the plan.
  std::stable_sort(movements.begin(), movements.end(),
                   [](const Movement& a, const Movement& b) { return a.planTime < b.planTime; });
}

}  // namespace zolmer
