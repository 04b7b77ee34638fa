/*
 * Takes a single incident through its stages by way of IncidentState: 0 before the alarm, 2 while
 * it stands, then -1 and -2 after the all clear, or 3 and 4 once track 7 is occupied. SimTime
 * decides when the alarm and the all clear come, while the platform clock measures the delays
 * through the shared field IncidentDue.
 */
#include "plan/incident.h"

#include <string>

#include "display/palette.h"
#include "model/sim_events.h"
#include "plan/communications.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

// Both times are compared with a strict greater-than, so 1530 itself does not yet raise the alarm.
constexpr int kAlarmAfter = 1530;
constexpr int kAllClearAfter = 1600;
constexpr Millis kAllClearShownMillis = 20000;
constexpr Millis kDismissalDelayMillis = 20000;
constexpr Millis kClosingDelayMillis = 10000;
// About 20 seconds.
constexpr int kClosingScreenTicks = 364;

void ShowCommunications(Sim& sim) {
  sim.st.ActiveTab = kCommunicationsTab;
  ShowTab(sim);
}

void SetLines(Station& st, std::string_view first, std::string_view second) {
  st.IncidentLine1 = std::string(first);
  st.IncidentLine2 = std::string(second);
}

// The log is left as it stands: it gets no end line.
void EndOfCareer(Sim& sim) {
  Platform& io = sim.io;
  io.screen.ClearScreen();
  io.screen.SetColour(ColourRed, ColourRed);
  io.screen.FilledBox(0, 0, kScreenWidth, kScreenHeight);
  io.screen.SetColour(ColourWhite, ColourRed);
  io.screen.Locate(30, 10);
  io.Print(kCareerOver);
  io.WaitTicks(kClosingScreenTicks);
  io.screen.ClearScreen();
  io.SetTextScreen();
  io.ExitProgram(0);
}

}  // namespace

void IncidentStep(Sim& sim) {
  Station& st = sim.st;
  Platform& io = sim.io;
  // A train standing in track 7 holds the alarm back; the state stays 0 and later steps try again.
  if (st.IncidentState == 0 && st.SimTime > kAlarmAfter && st.SectionOccupancy[kTrack7] == 0) {
    DrawCommunicationsLabel(sim, ColourRedBlink);
    SetLines(st, kAlarmLine1, kAlarmLine2);
    ShowCommunications(sim);
    SoundAlarm(sim);
    DrawCommunicationsLabel(sim, ColourWhite);
    st.IncidentState = 2;
    Tell(sim, {.kind = SimEventKind::IncidentAlarm});
  }
  // Tested before the check for a train, so once the time has passed the all clear wins even if
  // track 7 fills in the same step.
  if (st.IncidentState == 2 && st.SimTime > kAllClearAfter) {
    SetLines(st, kAllClearLine, "");
    ShowCommunications(sim);
    st.IncidentState = -1;
    Tell(sim, {.kind = SimEventKind::IncidentAllClear});
    st.IncidentDue = io.Clock() + kAllClearShownMillis;
  }
  if (st.IncidentState == -1 && io.Clock() > st.IncidentDue) {
    SetLines(st, "", "");
    st.IncidentState = -2;
  }
  if (st.IncidentState == 2 && st.SectionOccupancy[kTrack7] > 0) {
    st.IncidentDue = io.Clock() + kDismissalDelayMillis;
    st.IncidentState = 3;
    Tell(sim, {.kind = SimEventKind::IncidentEntered, .train = st.SectionTrainNumber[kTrack7]});
  }
  // Occupancy is no longer looked at, so a train that leaves again does not stop the dismissal.
  if (st.IncidentState == 3 && st.IncidentDue > 0 && io.Clock() > st.IncidentDue) {
    DrawCommunicationsLabel(sim, ColourRedBlink);
    SetLines(st, kDismissalLine1, kDismissalLine2);
    ShowCommunications(sim);
    SoundAlarm(sim);
    // The clock is read after the blocking alarm sound, so the delay counts from its end.
    st.IncidentDue = io.Clock() + kClosingDelayMillis;
    st.IncidentState = 4;
    Tell(sim, {.kind = SimEventKind::IncidentDismissed});
  }
  if (st.IncidentState == 4 && io.Clock() > st.IncidentDue) EndOfCareer(sim);
}

}  // namespace zolmer
