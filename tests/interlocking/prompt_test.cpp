/*
 * Checks what the prompt line and the route mode label beside it draw on the screen and leave
 * behind in Station. Each test sets the fields directly, calls ShowPrompt or DrawRouteModeLabel
 * without running a pass, then reads pixels and state back. The two areas share rows 216 to 229:
 * the label takes columns 62 to 158, the prompt 159 to 638. They also act on each other: a
 * blocking prompt ends the route mode, and choosing mode 2 after a first click can turn a waiting
 * route into an occupied entry and clear both areas.
 */
#include "interlocking/prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "display/describer.h"
#include "display/palette.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsText;
using testing::TestSim;

// PromptText is filled in for every case, yet only kind 1 shows it: kind 0 blanks the line, and
// kinds 3 and 4 bring fixed texts of their own on red.
TEST(ShowPrompt, KindsTextsAndColours) {
  struct Case {
    int kind;
    std::string shown;
    int lineColour;
  };
  const Case cases[] = {
      {0, "", ColourGrey},
      {1, "Rijweg van spoor 30", ColourGrey},
      {3, "Verhindering VOOR 't sein verwijderen of aanbrengen.", ColourRed},
      {4, "Verhindering VANAF 't sein verwijderen of aanbrengen.", ColourRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestSim t;
    Station& st = t.st();
    st.RouteMode = 1;
    DrawRouteModeLabel(*t.sim);
    st.PromptKind = c.kind;
    st.PromptText = "Rijweg van spoor 30";
    ShowPrompt(*t.sim);
    const Screen& screen = t.io->screen;
    EXPECT_TRUE(AllColour(screen, 159, 216, 159, 229, c.lineColour));
    EXPECT_TRUE(AllColour(screen, 638, 216, 638, 229, c.lineColour));
    EXPECT_TRUE(ShowsText(screen, 160, 226, ColourWhite, c.lineColour, c.shown));
    // Characters are 8 pixels wide, so the 19 of the kind 1 text leave the line plain from 160 + 8
    // * 19 = 312 on. With the empty text of kind 0 the check starts at 160 and covers the whole
    // line.
    EXPECT_TRUE(AllColour(screen, 160 + 8 * static_cast<int>(c.shown.size()), 219, 637, 226, c.lineColour));
    // Showing a prompt uses it up: kind and text are reset, for kind 0 too.
    EXPECT_EQ(st.PromptKind, 0);
    EXPECT_EQ(st.PromptText, "");
    // The blocking prompts end the route mode and blank its label.
    const bool blocking = c.kind >= 3;
    EXPECT_EQ(st.RouteMode, blocking ? 0 : 1);
    EXPECT_EQ(st.RouteModeLabel, blocking ? "" : "  normaal  ");
    if (blocking) {
      EXPECT_TRUE(AllColour(screen, 62, 216, 158, 229, ColourGrey));
    } else {
      EXPECT_TRUE(ShowsText(screen, 63, 226, ColourWhite, ColourGrey, "  normaal  "));
    }
  }
}

TEST(DrawRouteModeLabel, TextPerRouteMode) {
  struct Case {
    int mode;
    const char* label;
  };
  const Case cases[] = {{0, ""}, {1, "  normaal  "}, {2, "bezet spoor"}, {3, " herroepen "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TestSim t;
    Station& st = t.st();
    // A stale label, so that mode 0 passes only if the call really empties the field.
    st.RouteModeLabel = "oud";
    st.RouteMode = c.mode;
    DrawRouteModeLabel(*t.sim);
    EXPECT_EQ(st.RouteModeLabel, c.label);
    EXPECT_TRUE(AllColour(t.io->screen, 62, 216, 62, 229, ColourGrey));
    EXPECT_TRUE(AllColour(t.io->screen, 158, 216, 158, 229, ColourGrey));
    if (c.mode > 0) {
      EXPECT_TRUE(ShowsText(t.io->screen, 63, 226, ColourWhite, ColourGrey, c.label));
    } else {
      EXPECT_TRUE(AllColour(t.io->screen, 62, 216, 158, 229, ColourGrey));
    }
  }
}

// Section 13 has signal row 30 at its right end and row 18 at its left end.
TEST(DrawRouteModeLabel, F2AfterAFirstClickMakesTheSetRouteAnOccupiedEntry) {
  constexpr int kSection = 13;
  constexpr int kRight = 30;
  constexpr int kLeft = 18;
  struct SignalState {
    int routeState, aspect, occupiedEntry;
  };
  struct Case {
    const char* name;
    SignalState right, left;
    bool converted;
    int occupiedRight, occupiedLeft;
  };
  const SignalState none{0, 0, 0};
  const SignalState waiting{1, 0, 0};
  // Conversion needs a route that is set, a signal still at stop and no occupied entry yet. With
  // routes waiting at both ends, both signals are marked.
  const Case cases[] = {
      {"route set from the right signal", waiting, none, true, 1, 0},
      {"route set from the left signal", none, waiting, true, 0, 1},
      {"right signal already cleared", {1, 1, 0}, none, false, 0, 0},
      {"already an occupied entry", {1, 0, 1}, none, false, 1, 0},
      {"routes waiting at both ends", waiting, waiting, true, 1, 1},
      {"no route from the section", none, none, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSim t;
    Station& st = t.st();
    ASSERT_EQ(st.SectionRightSignal[kSection], kRight);
    ASSERT_EQ(st.SectionLeftSignal[kSection], kLeft);
    st.SignalRouteState.Set(kRight, c.right.routeState);
    st.SignalAspect.Set(kRight, c.right.aspect);
    st.SignalOccupiedEntry[kRight] = c.right.occupiedEntry;
    st.SignalRouteState.Set(kLeft, c.left.routeState);
    st.SignalAspect.Set(kLeft, c.left.aspect);
    st.SignalOccupiedEntry[kLeft] = c.left.occupiedEntry;
    st.FirstSection = kSection;
    // The green frame stands for the section chosen by the first click. The colour goes back to
    // grey before the call, so the frame pixel tells whether the section was redrawn.
    st.WindowFrameColour = ColourGreen;
    DrawTrainNumber(*t.sim, kSection);
    st.WindowFrameColour = ColourGrey;
    st.RouteModeLabel = "  normaal  ";
    st.PromptKind = 1;
    st.PromptText = "Rijweg van spoor 30";
    ShowPrompt(*t.sim);

    st.RouteMode = 2;
    DrawRouteModeLabel(*t.sim);
    EXPECT_EQ(st.SignalOccupiedEntry[kRight], c.occupiedRight);
    EXPECT_EQ(st.SignalOccupiedEntry[kLeft], c.occupiedLeft);
    const Screen& screen = t.io->screen;
    const int frameX = st.SectionLabelX[kSection] - 2;
    const int frameY = st.SectionLabelY[kSection] - 2;
    if (c.converted) {
      EXPECT_EQ(st.RouteMode, 0);
      EXPECT_EQ(st.RouteModeLabel, "");
      EXPECT_EQ(st.FirstSection, 0);
      EXPECT_EQ(screen.Pixel(frameX, frameY), ColourGrey);
      EXPECT_TRUE(AllColour(screen, 62, 216, 638, 229, ColourGrey)) << "label and prompt cleared";
    } else {
      EXPECT_EQ(st.RouteMode, 2);
      EXPECT_EQ(st.RouteModeLabel, "  normaal  ") << "the label keeps its text";
      EXPECT_EQ(st.FirstSection, kSection);
      EXPECT_EQ(screen.Pixel(frameX, frameY), ColourGreen);
      EXPECT_TRUE(ShowsText(screen, 160, 226, ColourWhite, ColourGrey, "Rijweg van spoor 30"));
    }
  }
}

// Signal 30 has a waiting route, which mode 2 would convert after a lone first click. With
// SecondSection filled in as well, only the label changes and the signal keeps its normal entry.
TEST(DrawRouteModeLabel, F2WithBothSectionsChosenOnlyRelabels) {
  TestSim t;
  Station& st = t.st();
  st.SignalRouteState.Set(30, 1);
  st.FirstSection = 13;
  st.SecondSection = 28;
  st.RouteMode = 2;
  DrawRouteModeLabel(*t.sim);
  EXPECT_EQ(st.RouteModeLabel, "bezet spoor");
  EXPECT_EQ(st.SignalOccupiedEntry[30], 0);
  EXPECT_EQ(st.FirstSection, 13);
}

}  // namespace
}  // namespace zolmer
