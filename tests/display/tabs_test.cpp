#include "display/tabs.h"

#include <gtest/gtest.h>

#include "display/palette.h"
#include "plan/show_tab.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsText;
using testing::TestSim;

struct TabEdges {
  int left;
  int right;
};
constexpr TabEdges kTabs[] = {{2, 96}, {98, 208}, {210, 336}, {338, 424}, {426, 535}, {537, 584}, {586, 630}};

TEST(LoadButtons, ReadsTheButtonTableWithItsBlanks) {
  TestSim t;
  const Station& st = t.st();
  struct Row {
    int i, x, y;
    const char* label;
    int page;
  };
  const Row rows[] = {{1, 490, 265, " WIJZIG REGEL ", 0},    {3, 490, 305, "   WIS REGEL  ", 0},
                      {7, 490, 265, "TERUG NAAR PR ", 1},    {10, 250, 450, "  BEVESTIGEN  ", 0},
                      {11, 150, 400, "AFDELING STURING", 0}, {12, 150, 400, "ROUTEINDICATIE", 0},
                      {17, 490, 405, "WIJZIG Instel ", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.i);
    EXPECT_EQ(st.ButtonX[row.i], row.x);
    EXPECT_EQ(st.ButtonY[row.i], row.y);
    EXPECT_EQ(st.ButtonLabel[row.i], row.label);
    EXPECT_EQ(st.ButtonPage[row.i], row.page);
    EXPECT_EQ(st.ButtonPressed[row.i], 0);
  }
}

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

TEST(TabAt, ClickRanges) {
  struct Case {
    int x, tab;
  };
  const Case cases[] = {{1, 0},   {2, 1},   {96, 1},  {97, 2},  {208, 2}, {209, 0}, {210, 3},
                        {336, 3}, {337, 0}, {338, 4}, {424, 4}, {425, 0}, {426, 5}, {535, 5},
                        {536, 0}, {537, 6}, {584, 6}, {585, 0}, {586, 7}, {630, 7}, {631, 0}};
  for (const Case& c : cases) EXPECT_EQ(TabAt(c.x), c.tab) << "x " << c.x;
}

TEST(DrawButton, WidthFollowsTheLabel) {
  TestSim t;
  EXPECT_EQ(ButtonWidth(t.st(), 12), 138);  // "ROUTEINDICATIE"
  EXPECT_EQ(ButtonWidth(t.st(), 11), 154);  // "AFDELING STURING"
}

TEST(DrawButton, RaisedAndPressedLook) {
  struct Case {
    int pressed, light, dark;
  };
  const Case cases[] = {{0, ColourLightGrey, ColourDark}, {1, ColourDark, ColourLightGrey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    TestSim t;
    t.st().ButtonPressed[12] = c.pressed;
    DrawButton(*t.sim, 12);
    const Screen& screen = t.io->screen;
    // Button 12 lies at (150, 400) and is 138 wide.
    EXPECT_TRUE(AllColour(screen, 149, 399, 289, 399, ColourBlack));
    EXPECT_TRUE(AllColour(screen, 149, 416, 289, 416, ColourBlack));
    EXPECT_TRUE(AllColour(screen, 150, 400, 150, 415, c.light));
    EXPECT_TRUE(AllColour(screen, 150, 400, 288, 400, c.light));
    EXPECT_TRUE(AllColour(screen, 151, 415, 288, 415, c.dark));
    EXPECT_TRUE(AllColour(screen, 288, 401, 288, 414, c.dark));
    EXPECT_TRUE(ShowsText(screen, 155 + c.pressed, 412 + c.pressed, ColourWhite, ColourGrey, " ROUTEINDICATIE "));
  }
}

TEST(DrawButton, YellowTextOnlyOnTheEditPageShown) {
  struct Case {
    int planPage, button, colour;
  };
  const Case cases[] = {{1, 7, ColourYellow}, {0, 7, ColourWhite}, {1, 1, ColourWhite}, {0, 1, ColourWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.planPage << " button " << c.button);
    TestSim t;
    t.st().PlanPage = c.planPage;
    DrawButton(*t.sim, c.button);
    const std::string text = " " + t.st().ButtonLabel[c.button] + " ";
    EXPECT_TRUE(ShowsText(t.io->screen, 495, t.st().ButtonY[c.button] + 12, c.colour, ColourGrey, text));
  }
}

TEST(DrawButton, APushedButtonComesUpOnTheFirstPassWithNoMouseButton) {
  TestSim t;
  Station& st = t.st();
  st.ButtonPressed[11] = 1;
  DrawButton(*t.sim, 11);
  t.io->SetMouse(5, 470, 1);
  t.Passes(3);
  EXPECT_EQ(st.ButtonPressed[11], 1);
  EXPECT_EQ(t.io->screen.Pixel(150, 405), ColourDark);
  t.io->SetMouse(5, 470, 0);
  t.Passes(1);
  EXPECT_EQ(st.ButtonPressed[11], 0);
  EXPECT_EQ(t.io->screen.Pixel(150, 405), ColourLightGrey);
}

}  // namespace
}  // namespace zolmer
