/*
 * Checks which lines ShowTab draws around the tabs, and when it redraws the contents and postpones
 * the automatic return. The tests set ActiveTab on a fresh simulation, call ShowTab and read
 * single pixels back from the screen. A second call with the same ActiveTab tells a newly chosen
 * tab from one that is merely shown again.
 */
#include "plan/show_tab.h"

#include <gtest/gtest.h>

#include "display/palette.h"
#include "model/shared_numbers.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::TestSim;

struct TabEdges {
  int left;
  int right;
};
// Tab k is entry k - 1, so kTabCount may not exceed the seven entries here. The first tab, 2 to
// 96, is probed at its middle, x = 49.
constexpr TabEdges kTabs[] = {{2, 96}, {98, 208}, {210, 336}, {338, 424}, {426, 535}, {537, 584}, {586, 630}};

TEST(ShowTab, OnlyTheActiveTabHasAnOutlineAndIsOpenBelow) {
  for (int active = 1; active <= kTabCount; ++active) {
    SCOPED_TRACE(active);
    TestSim t;
    t.st().ActiveTab = active;
    ShowTab(*t.sim);
    const Screen& screen = t.io->screen;
    for (int k = 1; k <= kTabCount; ++k) {
      const TabEdges& tab = kTabs[k - 1];
      const int mid = (tab.left + tab.right) / 2;
      const int outline = k == active ? ColourWhite : ColourGrey;
      // The line under a tab has the opposite colour of its outline: grey under the active tab
      // leaves it open to the panel, white closes off the others.
      const int base = k == active ? ColourGrey : ColourWhite;
      EXPECT_EQ(screen.Pixel(tab.left, 259), outline) << "tab " << k;
      EXPECT_EQ(screen.Pixel(tab.left + 5, 248), outline) << "tab " << k;
      EXPECT_EQ(screen.Pixel(mid, 247), outline) << "tab " << k;
      EXPECT_EQ(screen.Pixel(tab.right, 259), outline) << "tab " << k;
      EXPECT_TRUE(AllColour(screen, tab.left, 260, tab.right + 1, 260, base)) << "tab " << k;
    }
    EXPECT_TRUE(AllColour(screen, 632, 260, 639, 260, ColourWhite));
  }
}

// A scribble in the contents area shows whether ShowTab drew them again.
TEST(ShowTab, OrdersAndHelpAreDrawnOnlyWhenNewlyChosen) {
  struct Case {
    int tab;
    bool redrawnWhenShownAgain;
  };
  const Case cases[] = {{2, false}, {3, true}, {4, true}, {5, true}, {6, false}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    TestSim t;
    Station& st = t.st();
    Screen& screen = t.io->screen;
    // Another tab has to be shown first, or the tab under test would not count as newly chosen.
    // Tab 6 serves for that, except in its own case, where 7 takes over.
    st.ActiveTab = c.tab == 6 ? 7 : 6;
    ShowTab(*t.sim);
    screen.SetColour(ColourBlue, ColourBlue);
    screen.Plot(630, 470);

    st.ActiveTab = c.tab;
    t.io->AdvanceClock(500);
    ShowTab(*t.sim);
    EXPECT_NE(screen.Pixel(630, 470), ColourBlue) << "a newly chosen tab is drawn";
    EXPECT_EQ(st.AutoReturnTime, t.io->Clock() + 15000);
    EXPECT_EQ(st.LastShownTab, c.tab);

    screen.SetColour(ColourBlue, ColourBlue);
    screen.Plot(630, 470);
    const Millis returnBefore = st.AutoReturnTime;
    // Without moving the clock, a postponed return time would equal the old one and the last check
    // could not tell them apart.
    t.io->AdvanceClock(500);
    ShowTab(*t.sim);
    EXPECT_EQ(screen.Pixel(630, 470) != ColourBlue, c.redrawnWhenShownAgain);
    EXPECT_EQ(st.AutoReturnTime, c.redrawnWhenShownAgain ? t.io->Clock() + 15000 : returnBefore);
  }
}

TEST(ShowTab, TheProcessPlanNeitherClearsThePanelNorPostponesTheReturn) {
  TestSim t;
  Station& st = t.st();
  Screen& screen = t.io->screen;
  // Shown before, so the plan's own first-time clearing stays out of it; the
  // probe lies left of the plan's text columns.
  st.ActiveTab = 1;
  st.LastShownTab = 1;
  screen.SetColour(ColourBlue, ColourBlue);
  screen.Plot(3, 300);
  const Millis returnBefore = st.AutoReturnTime;
  t.io->AdvanceClock(500);
  ShowTab(*t.sim);
  EXPECT_EQ(screen.Pixel(3, 300), ColourBlue);
  EXPECT_EQ(st.AutoReturnTime, returnBefore);
  EXPECT_EQ(st.LastShownTab, 1);
}

}  // namespace
}  // namespace zolmer
