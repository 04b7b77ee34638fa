/*
 * Redraws the tab bar and, where needed, the contents of the active tab below it. LastShownTab is
 * updated only after the drawing, because DrawPlanTab reads it to decide whether to paint its own
 * background.
 */
#include "plan/show_tab.h"

#include "display/palette.h"
#include "display/tabs.h"
#include "model/shared_numbers.h"
#include "plan/communications.h"
#include "plan/info_tabs.h"
#include "plan/process_plan.h"

namespace zolmer {
namespace {

constexpr Millis kAutoReturnDelay = 15000;

void DrawTabContents(Sim& sim) {
  switch (sim.st.ActiveTab) {
    case kPlanTab:
      DrawPlanTab(sim);
      break;
    case kOrdersTab:
      DrawOrdersTab(sim);
      break;
    case kBlockingsTab:
      DrawBlockingsTab(sim);
      break;
    case kFaultsTab:
      DrawFaultsTab(sim);
      break;
    case kCommunicationsTab:
      DrawCommunicationsTab(sim);
      break;
    case kHelpTab:
      DrawHelpTab(sim);
      break;
    case kSimTab:
      DrawSimTab(sim);
      break;
    default:
      break;
  }
}

}  // namespace

void ShowTab(Sim& sim) {
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  DrawTabBar(sim);

  // Orders and help never change while shown, so they are drawn only when chosen.
  const int tab = st.ActiveTab;
  const bool everyTime =
      tab == kPlanTab || tab == kBlockingsTab || tab == kFaultsTab || tab == kCommunicationsTab || tab == kSimTab;
  if (!everyTime && tab == st.LastShownTab) return;
  // The plan tab paints its own background and has no return time. A repeated call for orders or
  // help has already returned above, so it does not push their return time further ahead.
  if (tab != kPlanTab) {
    st.AutoReturnTime = sim.io.Clock() + kAutoReturnDelay;
    screen.SetColour(ColourGrey, ColourGrey);
    screen.FilledBox(1, 261, 638, 478);
  }
  DrawTabContents(sim);
  st.LastShownTab = tab;
}

}  // namespace zolmer
