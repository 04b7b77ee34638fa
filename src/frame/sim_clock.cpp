/*
 * Each call reports and clears the pass counter, may return the view to the plan tab, sets the
 * next due time, then moves the simulated time on a second and prints it.
 */
#include "frame/sim_clock.h"

#include <string>

#include "display/message_line.h"
#include "display/palette.h"
#include "display/print.h"
#include "model/shared_numbers.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

void AppendTwoDigits(std::string& text, int value) {
  if (value <= 9) text += '0';
  text += std::to_string(value);
}

}  // namespace

void ClockTick(Sim& sim) {
  Station& st = sim.st;
  Platform& io = sim.io;
  if (st.ActiveTab == kSimTab) {
    std::string meter = "Controles per seconde: ";
    meter += std::to_string(st.PassCount);
    meter += "  ";
    PrintAt(sim, 37, 2, ColourWhite, ColourGrey, meter);
  }
  st.PassCount = 0;

  // An AutoReturnTime of 0 means no return is pending, and it is cleared after the jump so that it
  // happens once.
  if (st.AutoReturnTime > 0 && io.Clock() > st.AutoReturnTime && st.ActiveTab != kPlanTab &&
      st.ActiveTab != kFaultsTab && st.ActiveTab != kCommunicationsTab) {
    st.ActiveTab = kPlanTab;
    ShowTab(sim);
    PostMessage(sim, kMessageWarning, "Er is automatisch teruggesprongen naar het procesplan");
    st.AutoReturnTime = 0;
  }
  NoticeExpiry(sim);
  st.NextSecondDue = io.Clock() + 1000;

  // Seconds beyond the minute (the "." key) are dropped at the carry.
  ++st.SimSeconds;
  if (st.SimSeconds > 59) {
    ++st.SimTime;
    st.SimSeconds = 0;
    ShowTab(sim);
  }
  // SimTime holds hours * 100 + minutes: 1259 goes to 1260, whose last two digits pass 59, and
  // adding 40 gives 1300.
  if (st.SimTime % 100 > 59) st.SimTime += 40;

  std::string time;
  AppendTwoDigits(time, st.SimTime / 100);
  time += ':';
  AppendTwoDigits(time, st.SimTime % 100);
  time += ':';
  AppendTwoDigits(time, st.SimSeconds);
  time += ' ';
  PrintAt(sim, 2, 2, ColourWhite, ColourBlack, time);
}

}  // namespace zolmer
