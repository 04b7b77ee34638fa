// What happened, as typed events for an observer outside the simulation (the
// shift report): told beside the log lines and state changes that make it, so
// nobody has to read the log's text back. Without an observer nothing is told.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"

namespace zolmer {

struct Sim;
struct Station;

enum class SimEventKind : std::uint8_t {
  RouteRequested,   // from, to
  RouteSet,         // from, to, item = start signal, text = route elements
  RouteRefused,     // from, to, text = the message shown
  RouteRevoked,     // from, to, item = start signal
  SignalCleared,    // item = signal row
  SignalStop,       // item = signal row
  SectionOccupied,  // item = section, train = its number (0 when the box shows none)
  SectionCleared,   // item = section, train as above
  TrainEntered,     // item = section placed in, train
  TrainStarted,     // from, to, train, item = start signal, text = route elements
  TrainReached,     // from, to, train: the number handed on to the end box
  TrainLeft,        // item = the last box on the open line, train
  PlanActivated,    // item = line, train
  PlanExecuted,     // item = line, train, from, to, planTime
  PlanCompleted,    // item = line, train, from, to, planTime, value = delay, action
  PlanRestored,     // item = line, train, planTime
  PlanCopied,       // item = new line, train, planTime
  PlanDeleted,      // item = line, train, from, to, planTime, action
  PlanEdited,       // item = line, train (new), value = old train, from, to, planTime, action
  BlockingPlaced,   // item = signal row, value = 1 towards, 2 from the signal
  BlockingRemoved,  // as placed
  BlockingRefused,  // item = signal row, text = the message shown
  RepairCalled,
  RepairEnded,
  CallAnnounced,  // item = call number (from 1): the label starts to ring
  CallDelivered,  // item = call number, text = the call's line
  CallConfirmed,  // value = calls that were still unconfirmed
  IncidentAlarm,
  IncidentAllClear,
  IncidentEntered,  // a train went into the closed track
  IncidentDismissed,
};

struct SimEvent {
  SimEventKind kind{};
  int item = 0;
  int train = 0;
  int from = 0;
  int to = 0;
  int planTime = 0;
  int value = 0;
  int action = 0;
  std::string_view text{};  // valid only while the observer is told
  Millis clock = 0;         // filled in by Tell
  int seconds = 0;          // simulated time of day in seconds, filled in by Tell
};

class SimObserver {
 public:
  virtual void Observed(const SimEvent& event) = 0;

 protected:
  ~SimObserver() = default;
};

// An event about plan line `line` as it stands: its train, from, to, planned
// time and action. Reads through a const Station, so that telling is not
// taken for a write by the plan's write counts that guard the steps.
SimEvent PlanLineEvent(const Station& st, SimEventKind kind, int line);

// Stamps the event with the clock and the simulated time and tells the
// observer, if there is one.
void Tell(Sim& sim, SimEvent event);

}  // namespace zolmer
