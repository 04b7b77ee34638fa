/*
 * Feeds single keys and left clicks into a simulation and checks what they do to the station
 * state, the screen, the log and the tones. Keys mostly go straight to DispatchKey and clicks to
 * LeftClick, so no pass runs in between; a test that depends on pass work, such as a button coming
 * up again, asks for it with Passes. Tables of independent cases build their simulation inside the
 * loop, so no row inherits modes or pixels from the one before. Redraws are detected through the
 * screen itself, by spoiling a pixel or a frame first and looking whether it was put right.
 */
#include "frame/dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "display/describer.h"
#include "display/message_line.h"
#include "display/palette.h"
#include "interlocking/prompt.h"
#include "plan/show_tab.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsText;
using testing::TestSim;

// The button is down only while LeftClick runs. The release by itself changes no state: a panel
// button stays pressed until a later pass sees the mouse up.
void Click(TestSim& t, int x, int y) {
  t.io->SetMouse(x, y, 1);
  LeftClick(*t.sim);
  t.io->SetMouse(x, y, 0);
}

// Spoils one pixel in the lower right of the tab panel. Showing a tab paints over it, so call this
// after ShowTab and before the action under test.
void Scribble(TestSim& t) {
  t.io->screen.SetColour(ColourBlue, ColourBlue);
  t.io->screen.Plot(630, 470);
}

bool Scribbled(const TestSim& t) {
  return t.io->screen.Pixel(630, 470) == ColourBlue;
}

// The pixel two left of and two above the label origin lies on the frame around the train number,
// so its colour tells how the frame was last drawn.
int FramePixel(const TestSim& t, int s) {
  return t.io->screen.Pixel(t.sim->st.SectionLabelX[s] - 2, t.sim->st.SectionLabelY[s] - 2);
}

// The frame colour is shared station state that DrawTrainNumber reads, so it is put back to grey
// afterwards; otherwise later drawing would take over the test's colour.
void DrawFrame(TestSim& t, int s, int colour) {
  t.st().WindowFrameColour = colour;
  DrawTrainNumber(*t.sim, s);
  t.st().WindowFrameColour = ColourGrey;
}

TEST(DispatchKey, RouteModeKeysAndTheirLabel) {
  struct Case {
    int scan, mode;
    const char* label;
  };
  // The labels are padded to eleven characters each, so they all fill the same width.
  const Case cases[] = {{kScanF1, 1, "  normaal  "}, {kScanF2, 2, "bezet spoor"}, {kScanF3, 3, " herroepen "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TestSim t;
    DispatchKey(*t.sim, ScanKey(c.scan));
    EXPECT_EQ(t.st().RouteMode, c.mode);
    EXPECT_EQ(t.st().RouteModeLabel, c.label);
    EXPECT_TRUE(ShowsText(t.io->screen, 63, 226, ColourWhite, ColourGrey, c.label));
  }
}

TEST(DispatchKey, BlockingKeysEndTheRouteMode) {
  struct Case {
    int scan, blockingMode;
    const char* prompt;
  };
  const Case cases[] = {{kScanF5, 1, "Verhindering VOOR 't sein verwijderen of aanbrengen."},
                        {kScanF6, 2, "Verhindering VANAF 't sein verwijderen of aanbrengen."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blockingMode);
    TestSim t;
    Station& st = t.st();
    // A route mode must be on first, or finding RouteMode 0 and an empty label area afterwards
    // would prove nothing.
    DispatchKey(*t.sim, ScanKey(kScanF1));
    DispatchKey(*t.sim, ScanKey(c.scan));
    EXPECT_EQ(st.BlockingMode, c.blockingMode);
    EXPECT_EQ(st.RouteMode, 0);
    EXPECT_EQ(st.RouteModeLabel, "");
    EXPECT_TRUE(AllColour(t.io->screen, 62, 216, 158, 229, ColourGrey));
    EXPECT_TRUE(ShowsText(t.io->screen, 160, 226, ColourWhite, ColourRed, c.prompt));
    // While a blocking mode is on, a route key sets the mode but draws no label.
    DispatchKey(*t.sim, ScanKey(kScanF3));
    EXPECT_EQ(st.RouteMode, 3);
    EXPECT_TRUE(AllColour(t.io->screen, 62, 216, 158, 229, ColourGrey));
  }
}

TEST(DispatchKey, LabelsKeyTogglesWithANotice) {
  TestSim t;
  Station& st = t.st();
  struct Step {
    int shown;
    const char* notice;
  };
  const Step steps[] = {{0, "Spoor-, seinnummers en wisselverlichting zijn UIT."},
                        {1, "Spoor-, seinnummers en wisselverlichting zijn AAN."}};
  for (const Step& step : steps) {
    t.io->QueueKey("/");
    // The key is queued here and handled by the passes, since the drawn notice and the log line
    // are checked as well as the state.
    t.Passes(2);
    EXPECT_EQ(st.LabelsShown, step.shown);
    EXPECT_TRUE(ShowsText(t.io->screen, 63, 241, ColourWhite, ColourGrey, step.notice));
    EXPECT_NE(t.Log().find(std::string("Bericht: ") + step.notice), std::string::npos);
  }
  // The second press has switched the labels on again, so their palette entry must be back at its
  // visible grey.
  const Rgb labels{45, 45, 45};
  EXPECT_EQ(t.io->screen.Palette()[ColourLabel], labels);
}

TEST(DispatchKey, ColourSchemeKeyFlipsWithANotice) {
  TestSim t;
  Station& st = t.st();
  DispatchKey(*t.sim, "k");
  EXPECT_EQ(st.ColourScheme, 1);
  EXPECT_EQ(st.NoticeText, "dit zijn de alternatieve kleuren.");
  EXPECT_EQ(st.NoticeMode, kNoticeNormal);
  // The scheme changes the palette entry behind ColourGrey, not the colour index, so pixel checks
  // by index hold in both schemes.
  const Rgb alternativeGrey{35, 35, 35};
  EXPECT_EQ(t.io->screen.Palette()[ColourGrey], alternativeGrey);
  DispatchKey(*t.sim, "k");
  EXPECT_EQ(st.ColourScheme, 0);
  EXPECT_EQ(st.NoticeText, "Dit zijn de originele kleuren.");
}

TEST(DispatchKey, SwitchKeysThrowTheFirstFourSwitchesBothWays) {
  struct Case {
    const char* key;
    int w;
  };
  const Case cases[] = {{"a", 1}, {"s", 2}, {"d", 3}, {"f", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TestSim t;
    Station& st = t.st();
    ASSERT_EQ(st.SwitchPosition[c.w], 0);
    DispatchKey(*t.sim, c.key);
    EXPECT_EQ(st.SwitchPosition[c.w], 1);
    EXPECT_GT(st.SwitchMoveDue[c.w], 0) << "the switch starts moving";
    for (int w = 1; w <= 4; ++w) {
      if (w != c.w) {
        EXPECT_EQ(st.SwitchPosition[w], 0) << "switch " << w;
      }
    }
    // The position flips at the key press, while SwitchMoveDue times the movement, so a second
    // press without a pass in between already reverses it.
    DispatchKey(*t.sim, c.key);
    EXPECT_EQ(st.SwitchPosition[c.w], 0);
  }
}

TEST(DispatchKey, TimeKeysMoveTheSimulatedTimeAndRedrawTheTab) {
  struct Case {
    const char* key;
    int simTime, simSeconds;
  };
  // SimTime holds hours and minutes as one number, with the seconds apart: 1501 and 0 stand for
  // 15:01:00.
  const Case cases[] = {{".", 1500, 10}, {"]", 1501, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TestSim t;
    t.st().ActiveTab = 7;
    ShowTab(*t.sim);
    Scribble(t);
    DispatchKey(*t.sim, c.key);
    EXPECT_EQ(t.st().SimTime, c.simTime);
    EXPECT_EQ(t.st().SimSeconds, c.simSeconds);
    EXPECT_FALSE(Scribbled(t));
  }
}

TEST(DispatchKey, SpaceCancelsEditsAndReturnsToTheProcessPlan) {
  struct Case {
    bool routeEdit, numberChange;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "route edit " << c.routeEdit << ", number change " << c.numberChange);
    TestSim t;
    Station& st = t.st();
    st.PlanTopLine = 20;
    st.PlanPage = 1;
    // The prompt is put up in all four cases, also without a route change, to show which cancel
    // clears it.
    st.PromptKind = 1;
    st.PromptText = "Kies het eindvak";
    ShowPrompt(*t.sim);
    if (c.routeEdit) {
      st.RouteEditFrom = 13;
      st.RouteEditTo = 28;
      st.RouteEditState = 2;
      // Both ends get a blinking frame; the cancel has to redraw them in grey, not just zero the
      // fields.
      DrawFrame(t, 13, ColourWhiteBlink);
      DrawFrame(t, 28, ColourWhiteBlink);
    }
    if (c.numberChange) {
      st.NumberChangeSection = 5;
      st.NumberChangeState = 2;
      st.TypedSectionNumber = "12";
      st.OldNumberText = "000012";
      DrawFrame(t, 5, ColourGreenBlink);
    }
    DispatchKey(*t.sim, " ");
    EXPECT_EQ(st.ActiveTab, 1);
    EXPECT_EQ(st.LastShownTab, 1);
    EXPECT_EQ(st.PlanTopLine, 1);
    EXPECT_EQ(st.PlanPage, 0);
    EXPECT_EQ(st.RouteEditFrom + st.RouteEditTo + st.RouteEditState, 0);
    EXPECT_EQ(st.NumberChangeSection + st.NumberChangeState, 0);
    EXPECT_EQ(st.TypedSectionNumber, "");
    EXPECT_EQ(st.OldNumberText, "");
    if (c.routeEdit) {
      EXPECT_EQ(FramePixel(t, 13), ColourGrey);
      EXPECT_EQ(FramePixel(t, 28), ColourGrey);
    }
    if (c.numberChange) {
      EXPECT_EQ(FramePixel(t, 5), ColourGrey);
    }
    // Only a route change owns the prompt line, so only its cancel clears it.
    const bool promptKept = ShowsText(t.io->screen, 160, 226, ColourWhite, ColourGrey, "Kies het eindvak");
    EXPECT_EQ(promptKept, !c.routeEdit);
  }
}

TEST(LeftClick, TabBarChoosesTheTabInItsRange) {
  struct Case {
    int x, y, tab;
  };
  // Without a hit the tab shown stays, and is shown again.
  const Case cases[] = {{600, 253, 7}, {97, 253, 2}, {209, 253, 4}, {380, 245, 4}, {380, 260, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    TestSim t;
    t.st().ActiveTab = 4;
    ShowTab(*t.sim);
    Scribble(t);
    // Counted after ShowTab, so only the click is measured. Neither a hit nor a miss in the tab
    // bar may sound a tone.
    const int tones = t.io->TonesPlayed();
    Click(t, c.x, c.y);
    EXPECT_EQ(t.st().ActiveTab, c.tab);
    EXPECT_FALSE(Scribbled(t));
    EXPECT_EQ(t.io->TonesPlayed(), tones);
  }
}

TEST(LeftClick, RefusedClicksInThePanel) {
  struct Case {
    int tab, x, y;
    bool beep;
  };
  // The neighbouring x values pin the border to the pixel: on tabs 4 and 7 a click at 150 beeps
  // and one at 151 does not, on tab 5 the same holds for 250 and 251.
  const Case cases[] = {
      {2, 300, 300, true},  {3, 300, 300, true},  {6, 300, 300, true},  {6, 300, 244, true},
      {4, 150, 410, true},  {4, 151, 410, false}, {4, 600, 300, false}, {5, 250, 455, true},
      {5, 251, 455, false}, {7, 150, 410, true},  {7, 151, 410, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tab " << c.tab << " at " << c.x << ", " << c.y);
    TestSim t;
    t.st().ActiveTab = c.tab;
    ShowTab(*t.sim);
    const int tones = t.io->TonesPlayed();
    Click(t, c.x, c.y);
    EXPECT_EQ(t.io->TonesPlayed() - tones, c.beep ? 1 : 0);
    if (c.beep) {
      EXPECT_EQ(t.io->LastToneFrequency(), 4000);
    }
    EXPECT_EQ(t.st().ActiveTab, c.tab);
  }
}

TEST(LeftClick, SectionHitBox) {
  constexpr int kSection = 13;
  struct Case {
    int dx, dy;
    bool hit;
  };
  // The box runs from -2 to 22 across and from -2 to 5 down, borders included, which makes 25 by 8
  // pixels. Each miss lies one pixel beyond one side.
  const Case cases[] = {{0, 0, true},   {-2, -2, true}, {22, 5, true}, {-3, 0, false},
                        {23, 0, false}, {0, -3, false}, {0, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    TestSim t;
    Station& st = t.st();
    Click(t, st.SectionLabelX[kSection] + c.dx, st.SectionLabelY[kSection] + c.dy);
    EXPECT_EQ(st.ClickedSection, c.hit ? kSection : 0);
  }
}

TEST(LeftClick, ASectionClickDuringARouteChangeIsNoRouteClick) {
  TestSim t;
  Station& st = t.st();
  st.RouteEditState = 1;
  // This offset is well inside the section's hit box, so only the route change can keep
  // ClickedSection at 0.
  Click(t, st.SectionLabelX[13] + 5, st.SectionLabelY[13] + 1);
  EXPECT_EQ(st.ClickedSection, 0);
}

TEST(LeftClick, BlockingModeServesSignalsOnly) {
  constexpr int g = 18;
  struct Case {
    int dx, dy;
    bool hit;
  };
  // Downwards the reach ends at 3: a click at 3 hits, one at 4 misses.
  const Case cases[] = {{0, 0, true}, {-12, 3, true}, {13, 0, false}, {0, -5, false}, {0, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    TestSim t;
    Station& st = t.st();
    st.BlockingMode = 1;
    Click(t, st.SignalX[g] + c.dx, st.SignalY[g] + c.dy);
    EXPECT_EQ(st.SignalBlockedTo[g], c.hit ? 1 : 0);
    // One hit uses the mode up; after a miss it stays on, so the operator can try again.
    EXPECT_EQ(st.BlockingMode, c.hit ? 0 : 1);
  }
}

TEST(LeftClick, BlockingModeIgnoresSectionsAndTabs) {
  TestSim t;
  Station& st = t.st();
  st.BlockingMode = 2;
  // Outside a blocking mode both clicks would act, the first on section 13 and the second on tab
  // 7. ActiveTab is not set here, so 6 is the tab the simulation starts with.
  Click(t, st.SectionLabelX[13] + 5, st.SectionLabelY[13] + 1);
  Click(t, 600, 253);
  EXPECT_EQ(st.ClickedSection, 0);
  EXPECT_EQ(st.ActiveTab, 6);
  EXPECT_EQ(st.BlockingMode, 2);
}

TEST(LeftClick, RepairButtonStartsTheRepairOnce) {
  TestSim t;
  Station& st = t.st();
  st.ActiveTab = 4;
  ShowTab(*t.sim);
  Click(t, 200, 425);  // below the drawn button, within its reach
  EXPECT_EQ(st.RepairState, 2);
  EXPECT_EQ(st.ButtonPressed[11], 1);
  EXPECT_EQ(t.io->screen.Pixel(150, 405), ColourDark) << "drawn pressed";
  // The mouse is already up, so one pass releases the button; without it the second click would
  // meet a button that is still pressed.
  t.Passes(1);
  EXPECT_EQ(st.ButtonPressed[11], 0);

  // The wait counts from the first click: 30.5 s gone and 101 s left make a repair of roughly 130
  // s. The second click must only warn, not start it anew.
  t.io->AdvanceClock(30500);
  Click(t, 200, 405);
  EXPECT_EQ(st.NoticeMode, kNoticeWarning);
  EXPECT_EQ(st.NoticeText, "Storing wordt al verholpen. Wacht nog 101 seconden!");
  EXPECT_EQ(st.RepairState, 2);
}

// ButtonPressed keeps a held button from toggling again on each call. Only after a pass has seen
// the mouse up does the next click count.
TEST(LeftClick, RouteIndicationButtonTogglesOncePerPress) {
  TestSim t;
  Station& st = t.st();
  st.ActiveTab = 7;
  ShowTab(*t.sim);
  Click(t, 200, 405);
  EXPECT_EQ(st.RouteIndicationMode, 0);
  EXPECT_EQ(st.ButtonPressed[12], 1);
  EXPECT_TRUE(testing::ShowsTextAt(t.io->screen, 49, 27, ColourBlack, ColourGrey, "op de overzichtelijke wijze."));
  Click(t, 200, 405);
  EXPECT_EQ(st.RouteIndicationMode, 0) << "still pressed";
  t.Passes(1);
  Click(t, 200, 405);
  EXPECT_EQ(st.RouteIndicationMode, 1);
  // The three trailing spaces bring this text to the 28 characters of the other one, so no end of
  // the longer text stays on the screen.
  EXPECT_TRUE(testing::ShowsTextAt(t.io->screen, 49, 27, ColourBlack, ColourGrey, "volgens de werkelijkheid.   "));
}

}  // namespace
}  // namespace zolmer
