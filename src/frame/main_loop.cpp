#include "frame/main_loop.h"

#include "frame/builtin_tables.h"
#include "frame/create_tables.h"
#include "frame/dispatch.h"
#include "frame/event_log.h"
#include "frame/timetable.h"

namespace zolmer {

inline constexpr Millis kFirstAutoReturn = 30000;
inline constexpr Millis kAutoReturnAfterTab = 15000;

void StartUp(Sim &sim) {
  Station &st = sim.st;
  Platform &io = sim.io;
  st.PlanTopLine = 1;
  st.RouteIndicationMode = 1;
  st.RouteIndicationText = "volgens de werkelijkheid.   ";
  st.StarNumberCounter = 1;
  st.AutoReturnTime = io.Clock() + kFirstAutoReturn;

  io.SetGraphicsScreen();
  st.SectionCount = kSectionCount;
  st.SignalCount = kSignalCount;
  st.SwitchCount = kSwitchCount;
  st.LabelsShown = 1;
  st.RouteOperation = 1;
  CreateTables(sim);
  OpenLog(sim);
  if (io.ExitRequested())
    return;
  LoadSections(sim);
  LoadSignals(sim);
  LoadSwitches(sim);
  LoadTimetable(sim);
  st.ActiveTab = 6;
  // Showing the first tab moves the automatic return 15 s ahead of now.
  st.AutoReturnTime = io.Clock() + kAutoReturnAfterTab;

  st.SimTime = 1500;
  PlaceStartingTrains(sim);
}

void RunPass(Sim &sim) {
  Station &st = sim.st;
  Platform &io = sim.io;
  io.AdvanceClock(kPassMillis);
  ++st.PassCount;

  st.LastKey = io.ReadKey();
  if (!st.LastKey.empty())
    DispatchKey(sim, st.LastKey);
  if (io.ExitRequested())
    return;

  // A press is served once, on the first pass that sees it; both buttons
  // together serve nothing, and a new press needs a release first.
  if (io.MouseButtons() == 0)
    st.MouseLatch = 0;
  if (io.MouseButtons() == 2 && st.MouseLatch == 0)
    st.MouseLatch = 255;
  if (io.MouseButtons() == 1 && st.MouseLatch == 0)
    st.MouseLatch = 255;
}

void Shutdown(Sim &sim) {
  CloseLog(sim);
  sim.io.SetTextScreen();
  sim.io.ExitProgram(0);
}

} // namespace zolmer
