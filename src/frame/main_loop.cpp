#include "frame/main_loop.h"

#include "display/describer.h"
#include "display/glyphs.h"
#include "display/message_line.h"
#include "display/palette.h"
#include "display/static_layout.h"
#include "display/switch_drawing.h"
#include "display/tabs.h"
#include "frame/dispatch.h"
#include "frame/sim_clock.h"
#include "interlocking/repair.h"
#include "interlocking/route_request.h"
#include "interlocking/signals.h"
#include "model/builtin_tables.h"
#include "model/create_tables.h"
#include "model/event_log.h"
#include "model/shared_numbers.h"
#include "model/timetable.h"
#include "plan/communications.h"
#include "plan/edit_dialogs.h"
#include "plan/incident.h"
#include "plan/plan_execution.h"
#include "plan/show_tab.h"
#include "trains/train_movement.h"

namespace zolmer {

inline constexpr Millis kFirstAutoReturn = 30000;

void StartUp(Sim& sim) {
  Station& st = sim.st;
  Platform& io = sim.io;
  st.PlanTopLine = 1;
  st.RouteIndicationMode = 1;
  st.RouteIndicationText = "volgens de werkelijkheid.   ";
  st.StarNumberCounter = 1;
  st.AutoReturnTime = io.Clock() + kFirstAutoReturn;

  InitScreen(sim);
  st.SectionCount = kSectionCount;
  st.SignalCount = kSignalCount;
  st.SwitchCount = kSwitchCount;
  st.LabelsShown = 1;
  st.RouteOperation = 1;
  CreateTables(sim);
  OpenLog(sim);
  if (io.ExitRequested()) return;
  LoadPalette(sim);
  CreateGlyphs(sim);
  LoadButtons(sim);
  LoadSections(sim);
  LoadSignals(sim);
  LoadSwitches(sim);
  DrawStaticLayout(sim);
  LoadTimetable(sim);
  st.ActiveTab = kHelpTab;
  ShowTab(sim);

  st.SimTime = 1500;
  PlaceStartingTrains(sim);
  for (const int s : StartingTrainSections()) DrawTrainNumber(sim, s);
}

namespace {

// A pass's steps. Only a key, a press or a route request waiting can lead to
// a modal box, which in the page waits for the user and so makes its caller
// one that may wait, at a cost to every call of it. A pass without them runs
// the copy that cannot. Neither keys nor buttons change within a pass, and
// only the route request's own handling sets it.
template <bool kMayAsk>
[[gnu::noinline]] void PassSteps(Sim& sim) {
  Station& st = sim.st;
  Platform& io = sim.io;
  io.AdvanceClock(kPassMillis);
  ++st.PassCount;
  BlinkStep(sim);
  SwitchTimerStep(sim);
  UpdateSignals(sim);
  DepartTrains(sim);
  ApplyDueTimes(sim);
  EdgeTraffic(sim);
  CommunicationsStep(sim);
  if constexpr (kMayAsk) {
    if (st.RouteRequestReady == 1 && st.RouteMode != 0) HandleRouteClick(sim);
  }
  if (st.RepairState == 2) ServiceRepair(sim);
  if (io.Clock() > st.NextSecondDue) {
    ClockTick(sim);
    IncidentStep(sim);
    // The incident may have ended the program; nothing may be drawn or logged after it.
    if (io.ExitRequested()) return;
    CommunicationsStep(sim);
  }

  if (st.NoticeMode != 0) ShowNotice(sim);
  if (kMayAsk && io.KeyWaiting()) {
    if constexpr (kMayAsk) {
      st.LastKey = io.ReadKey();
      if (!st.LastKey.empty()) DispatchKey(sim, st.LastKey);
    }
  } else if (!st.LastKey.empty()) {
    st.LastKey.clear();
  }
  if (io.ExitRequested()) return;
  if (st.MessageKind != 0) ComposeMessage(sim);
  if (st.EditDialogRequest != 0) {
    OpenEditDialog(sim);
    // A request set again while the dialog ran (its button still down) is dropped.
    st.EditDialogRequest = 0;
  }

  // A press is served once, on the first pass that sees it; both buttons
  // together serve nothing, and a new press needs a release first. Pushed
  // buttons come up on the first pass with no button held; only a write to
  // the table can have pushed one since they were last all found up.
  if (io.MouseButtons() == 0) {
    st.MouseLatch = 0;
    const Station& cst = st;
    if (StepMayAct(st, cst.ButtonPressed.Writes() != st.ButtonsUpAfter)) {
      for (int i = 1; i <= st.ButtonCount; ++i) {
        if (cst.ButtonPressed[i] == 1) {
          st.ButtonPressed[i] = 0;
          DrawButton(sim, i);
        }
      }
      st.ButtonsUpAfter = cst.ButtonPressed.Writes();
    }
  }
  if constexpr (kMayAsk) {
    if (io.MouseButtons() == 2 && st.MouseLatch == 0) {
      st.MouseLatch = 255;
      ExecutePlanLine(sim);
    }
    if (io.MouseButtons() == 1 && st.MouseLatch == 0) {
      st.MouseLatch = 255;
      LeftClick(sim);
      if (st.ClickedSection != 0) HandleRouteClick(sim);
    }
  }
}

}  // namespace

void RunPass(Sim& sim) {
  if (sim.st.RouteRequestReady == 1 || sim.io.KeyWaiting() || sim.io.MouseButtons() != 0) {
    PassSteps<true>(sim);
  } else {
    PassSteps<false>(sim);
  }
}

int Shutdown(Sim& sim, int status) {
  Platform& io = sim.io;
  if (sim.quitConfirmed) {
    CloseLog(sim);
    io.SetTextScreen();
  }
  io.CloseFile();
  if (status == 0 && !io.FileError().empty()) return 1;
  return status;
}

}  // namespace zolmer
