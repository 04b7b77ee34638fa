/*
 * Turns a key or a left click into one of the operator's commands. A key is handled in two steps,
 * first by its full code for function and cursor keys, then by its first sign. A click goes to the
 * blocking mode if that is on, then to the tab bar, and otherwise to the panel, after which it may
 * still hit a section. A section hit is passed to the route being edited, or left in
 * ClickedSection for the pass to handle.
 */
#include "frame/dispatch.h"

#include <string>

#include "display/describer.h"
#include "display/message_line.h"
#include "display/palette.h"
#include "display/switch_drawing.h"
#include "display/tabs.h"
#include "interlocking/blockings.h"
#include "interlocking/prompt.h"
#include "interlocking/repair.h"
#include "interlocking/route_indication.h"
#include "model/shared_numbers.h"
#include "plan/communications.h"
#include "plan/edit_dialogs.h"
#include "plan/info_tabs.h"
#include "plan/process_plan.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

constexpr int kMessageBoxQuestion = 3;

constexpr std::string_view kLabelsOff = "Spoor-, seinnummers en wisselverlichting zijn UIT.";
constexpr std::string_view kLabelsOn = "Spoor-, seinnummers en wisselverlichting zijn AAN.";
constexpr std::string_view kAlternativeColours = "dit zijn de alternatieve kleuren.";
constexpr std::string_view kOriginalColours = "Dit zijn de originele kleuren.";
constexpr std::string_view kRepairBusy = "Storing wordt al verholpen. Wacht nog ";
constexpr std::string_view kSeconds = " seconden!";

// "Ja" only asks for the end; the driver closes down once the pass is over.
void QuitConfirmation(Sim& sim) {
  // The answer 1 is the first button, "Ja"; other answers leave the program running.
  if (sim.io.MessageBox(kMessageBoxQuestion, kQuitQuestion, 1, kQuitButtons) != 1) return;
  // On this flag Shutdown closes the log and goes to the text screen.
  sim.quitConfirmed = true;
  sim.io.ExitProgram(0);
}

void ChooseBlockingMode(Sim& sim, int mode) {
  sim.st.BlockingMode = mode;
  sim.st.PromptKind = mode == 1 ? 3 : 4;
  ShowPrompt(sim);
}

// Space: drop a route change or a number change in progress and go back to
// the top of the process plan.
void Cancel(Sim& sim) {
  Station& st = sim.st;
  CancelEditing(sim);
  st.ActiveTab = kPlanTab;
  st.PlanTopLine = 1;
  st.PlanPage = 0;
  ShowTab(sim);
}

void ToggleLabels(Sim& sim) {
  Station& st = sim.st;
  const bool show = st.LabelsShown != 1;
  st.LabelsShown = show ? 1 : 0;
  ShowLabels(sim, show);
  PostNotice(sim, kNoticeNormal, show ? kLabelsOn : kLabelsOff);
}

void ToggleColourScheme(Sim& sim) {
  Station& st = sim.st;
  st.ColourScheme = st.ColourScheme == 0 ? 1 : 0;
  ApplyColourScheme(sim);
  PostNotice(sim, kNoticeNormal, st.ColourScheme == 1 ? kAlternativeColours : kOriginalColours);
}

void ThrowSwitch(Sim& sim, int w) {
  // Only the commanded position flips here. On a free switch DrawSwitch sees that it differs from
  // the actual one and starts the timed movement.
  sim.st.SwitchPosition[w] = sim.st.SwitchPosition[w] == 1 ? 0 : 1;
  DrawSwitch(sim, w);
}

void DispatchSign(Sim& sim, char sign) {
  Station& st = sim.st;
  switch (sign) {
    case ' ':
      Cancel(sim);
      break;
    case '/':
      ToggleLabels(sim);
      break;
    case 'k':
      ToggleColourScheme(sim);
      break;
    case 'a':
      ThrowSwitch(sim, 1);
      break;
    case 's':
      ThrowSwitch(sim, 2);
      break;
    case 'd':
      ThrowSwitch(sim, 3);
      break;
    case 'f':
      ThrowSwitch(sim, 4);
      break;
    case '.':
      st.SimSeconds += 10;
      ShowTab(sim);
      break;
    case ']':
      st.SimTime += 1;
      ShowTab(sim);
      break;
    default:
      break;
  }
}

// Bounds are exclusive, as the hit boxes of the layout are.
bool Between(int low, int value, int high) {
  return low < value && value < high;
}

// With a signal at (100, 50) the box takes x 88 to 112 and y 46 to 53, since the bounds are
// exclusive. Where boxes overlap the lowest row wins; 0 means no signal.
int SignalAt(const Station& st, int x, int y) {
  for (int g = 1; g <= kSignalCount; ++g) {
    if (Between(st.SignalX[g] - 13, x, st.SignalX[g] + 13) && Between(st.SignalY[g] - 5, y, st.SignalY[g] + 4)) {
      return g;
    }
  }
  return 0;
}

int SectionAt(const Station& st, int x, int y) {
  for (int s = 1; s <= kSectionCount; ++s) {
    if (Between(st.SectionLabelX[s] - 3, x, st.SectionLabelX[s] + 23) &&
        Between(st.SectionLabelY[s] - 3, y, st.SectionLabelY[s] + 6)) {
      return s;
    }
  }
  return 0;
}

// In blocking mode a click serves the blocking alone.
void BlockingClick(Sim& sim, int x, int y) {
  const int g = SignalAt(sim.st, x, y);
  if (g == 0) return;
  sim.st.BlockingSignal = g;
  // The tab shown (a list of the blockings, or the plan) is drawn between the
  // change and its announcement.
  if (!ToggleBlocking(sim)) return;
  ShowTab(sim);
  AnnounceBlocking(sim);
}

// A panel button reaches from its left edge to the panel's right edge; the
// repair button answers over twice its drawn height.
bool ButtonHit(const Station& st, int i, int x, int y, int height) {
  return st.ButtonX[i] < x && Between(st.ButtonY[i], y, st.ButtonY[i] + height);
}

void RepairButton(Sim& sim) {
  Station& st = sim.st;
  if (st.RepairState == 0 && st.ButtonPressed[kRepairButton] == 0) {
    st.ButtonPressed[kRepairButton] = 1;
    // The first ServiceRepair call follows at once in state 1; the pass itself calls it only while
    // the state is 2.
    st.RepairState = 1;
    ServiceRepair(sim);
  } else {
    PostNotice(sim, kNoticeWarning,
               std::string(kRepairBusy) + std::to_string(RepairSecondsLeft(sim)) + std::string(kSeconds));
  }
  DrawButton(sim, kRepairButton);
  DrawFaultsTab(sim);
}

void RouteIndicationButton(Sim& sim) {
  Station& st = sim.st;
  // The pass clears the pressed mark once no mouse button is held, so holding the button down
  // cannot toggle the mode again.
  if (st.ButtonPressed[kRouteIndicationButton] == 0) {
    st.ButtonPressed[kRouteIndicationButton] = 1;
    ToggleRouteIndicationMode(sim);
  }
  DrawButton(sim, kRouteIndicationButton);
  DrawSimTab(sim);
}

// A click in the panel of the tab shown; a click left of a tab's button is
// refused.
void TabContentClick(Sim& sim, int x, int y) {
  const Station& st = sim.st;
  switch (st.ActiveTab) {
    case kPlanTab:
      // Plan clicks are dropped without a beep while the repair state is not 0.
      if (st.RepairState == 0) PlanTabClick(sim, x, y);
      break;
    case kOrdersTab:
    case kBlockingsTab:
    case kHelpTab:
      RefusalBeep(sim);
      break;
    case kFaultsTab:
      // A click right of the button's left edge but above or below it does nothing; only the area
      // to its left is refused.
      if (ButtonHit(st, kRepairButton, x, y, 30)) {
        RepairButton(sim);
      } else if (x <= st.ButtonX[kRepairButton]) {
        RefusalBeep(sim);
      }
      break;
    case kCommunicationsTab:
      if (ButtonHit(st, kConfirmButton, x, y, 15)) {
        ConfirmCalls(sim);
      } else if (x <= st.ButtonX[kConfirmButton]) {
        RefusalBeep(sim);
      }
      break;
    case kSimTab:
      if (ButtonHit(st, kRouteIndicationButton, x, y, 15)) {
        RouteIndicationButton(sim);
      } else if (x <= st.ButtonX[kRouteIndicationButton]) {
        RefusalBeep(sim);
      }
      break;
    default:
      break;
  }
}

}  // namespace

int KeyCode(std::string_view key) {
  int code = 0;
  // The unsigned cast keeps signs above 127 from giving a negative code; an empty key gives 0.
  if (!key.empty()) code += static_cast<unsigned char>(key[0]);
  if (key.size() > 1) code += 256 * static_cast<unsigned char>(key[1]);
  return code;
}

void DispatchKey(Sim& sim, std::string_view key) {
  Station& st = sim.st;
  switch (KeyCode(key)) {
    case 256 * kScanF1:
      // The mode is only stored here; its label is drawn at the end of DispatchKey, unless a
      // blocking mode is on.
      st.RouteMode = 1;
      break;
    case 256 * kScanF2:
      st.RouteMode = 2;
      break;
    case 256 * kScanF3:
      st.RouteMode = 3;
      break;
    case 256 * kScanF5:
      ChooseBlockingMode(sim, 1);
      break;
    case 256 * kScanF6:
      ChooseBlockingMode(sim, 2);
      break;
    case 256 * kScanHome:
      ScrollPlanHome(sim);
      break;
    case 256 * kScanUp:
      ScrollPlan(sim, -1);
      break;
    case 256 * kScanPgUp:
      ScrollPlan(sim, -18);
      break;
    case 256 * kScanDown:
      ScrollPlan(sim, 1);
      break;
    case 256 * kScanPgDn:
      ScrollPlan(sim, 18);
      break;
    case 256 * kScanEnd:
      QuitConfirmation(sim);
      // Once the end is confirmed, the rest of the key handling is skipped so that it draws
      // nothing more.
      if (sim.io.ExitRequested()) return;
      break;
    default:
      break;
  }
  // A function or cursor key starts with NUL, which no sign command uses.
  const char sign = key.empty() ? '\0' : key[0];
  // A digit goes to the plan number while that entry is open, and otherwise to the section number.
  // The size test keeps out longer keys whose first sign is a digit.
  if (sign >= '0' && sign <= '9' && key.size() == 1) {
    if (st.PlanNumberEntry == 1) {
      TypePlanNumber(sim, sign);
    } else {
      TypeSectionNumber(sim, sign);
    }
  } else {
    DispatchSign(sim, sign);
  }
  if (st.BlockingMode == 0 && st.RouteMode > 0) DrawRouteModeLabel(sim);
}

void LeftClick(Sim& sim) {
  Station& st = sim.st;
  const int x = sim.io.MouseX();
  const int y = sim.io.MouseY();
  // Blocking mode takes each click, also one on the tab bar or on no signal at all, so the mouse
  // cannot change tabs while it is on.
  if (st.BlockingMode == 1 || st.BlockingMode == 2) {
    BlockingClick(sim, x, y);
    return;
  }
  // The bar takes y 245 to 260. A click between two tabs keeps the active tab and just shows it
  // again.
  if (Between(244, y, 261)) {
    const int tab = TabAt(x);
    if (tab != 0) st.ActiveTab = tab;
    ShowTab(sim);
    return;
  }
  TabContentClick(sim, x, y);
  const int s = SectionAt(st, x, y);
  if (s == 0) return;
  if (st.RouteEditState > 0) {
    RouteEditClick(sim, s);
  } else {
    // PassSteps hands this section to HandleRouteClick right after LeftClick returns.
    st.ClickedSection = s;
  }
}

}  // namespace zolmer
