/*
 * Checks how buttons and tabs are loaded, drawn and hit. Apart from the lookup of a tab by its x,
 * the tests make a TestSim of their own, may alter its Station, and then call DrawButton directly
 * or let passes run. Results are read back from the Station and from the pixels and text on the
 * simulated screen.
 */
#include "display/tabs.h"

#include <gtest/gtest.h>

#include "display/palette.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsText;
using testing::TestSim;

TEST(LoadButtons, ReadsTheButtonTableWithItsBlanks) {
  TestSim t;
  const Station& st = t.st();
  struct Row {
    int i, x, y;
    const char* label;
    int page;
  };
  // Buttons 1 and 7 share the place (490, 265) and differ in page. The blanks belong to the label,
  // because a button's width follows from it.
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

TEST(TabAt, ClickRanges) {
  struct Case {
    int x, tab;
  };
  // Both ends of a tab's range count. Tabs 1 and 2 meet at 96/97, while 209, 337, 425, 536 and 585
  // are one-pixel gaps that give 0.
  const Case cases[] = {{1, 0},   {2, 1},   {96, 1},  {97, 2},  {208, 2}, {209, 0}, {210, 3},
                        {336, 3}, {337, 0}, {338, 4}, {424, 4}, {425, 0}, {426, 5}, {535, 5},
                        {536, 0}, {537, 6}, {584, 6}, {585, 0}, {586, 7}, {630, 7}, {631, 0}};
  for (const Case& c : cases) EXPECT_EQ(TabAt(c.x), c.tab) << "x " << c.x;
}

TEST(DrawButton, WidthFollowsTheLabel) {
  TestSim t;
  // Two more characters make 16 pixels: 14 * 8 + 26 = 138 and 16 * 8 + 26 = 154.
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
    // The left and top edges keep their corners, so the dark bottom edge starts at 151 and the
    // right edge at 401.
    EXPECT_TRUE(AllColour(screen, 150, 400, 150, 415, c.light));
    EXPECT_TRUE(AllColour(screen, 150, 400, 288, 400, c.light));
    EXPECT_TRUE(AllColour(screen, 151, 415, 288, 415, c.dark));
    EXPECT_TRUE(AllColour(screen, 288, 401, 288, 414, c.dark));
    // A pressed button's text moves one pixel right and down, from (155, 412) to (156, 413).
    EXPECT_TRUE(ShowsText(screen, 155 + c.pressed, 412 + c.pressed, ColourWhite, ColourGrey, " ROUTEINDICATIE "));
  }
}

TEST(DrawButton, YellowTextOnlyOnTheEditPageShown) {
  struct Case {
    int planPage, button, colour;
  };
  // Button 7 is on page 1 and button 1 on page 0. The last case shows that a matching page alone
  // does not give yellow.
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
  // The mouse is held away from button 11, so it is the held mouse button, not its position, that
  // keeps the button down.
  t.io->SetMouse(5, 470, 1);
  t.Passes(3);
  EXPECT_EQ(st.ButtonPressed[11], 1);
  EXPECT_EQ(t.io->screen.Pixel(150, 405), ColourDark);
  t.io->SetMouse(5, 470, 0);
  t.Passes(1);
  EXPECT_EQ(st.ButtonPressed[11], 0);
  // Nothing here calls DrawButton again, so the pass itself must have redrawn the edge.
  EXPECT_EQ(t.io->screen.Pixel(150, 405), ColourLightGrey);
}

}  // namespace
}  // namespace zolmer
