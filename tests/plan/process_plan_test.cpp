/*
 * Checks the process plan tab: scrolling, finding the row under the mouse, the buttons beside the
 * plan, and the delays, colours and departure times that come with a draw. Keys go in through
 * DispatchKey and clicks through LeftClick, or through LeftAt, which also runs frame passes; other
 * tests set Station fields and call DrawPlanTab. Drawing is not passive: it removes empty lines,
 * counts delays and sets departure times, so the tests read Station as well as the screen after
 * it. Plan lines and completed slots count from 1, and 0 in ActivePlanLine or ActiveCompletedSlot
 * means none.
 */
#include "plan/process_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "display/message_line.h"
#include "display/palette.h"
#include "frame/dispatch.h"
#include "plan/plan_fixture.h"
#include "support/screen_text.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::CompletedSlotY;
using testing::LineSpec;
using testing::NumberField;
using testing::PlanSim;
using testing::RowOfLine;
using testing::SetCompleted;
using testing::SetLine;
using testing::ShowsTextAt;
using testing::VisibleLineY;

// Any pixel of the plan rows that every draw repaints.
void Scribble(PlanSim& t) {
  // Pixel (10, 322) lies in text row 41, the first plan row. Blue that is still there afterwards
  // means that no draw took place, so Scribble has to run before Redrawn says anything.
  t.io->screen.SetColour(ColourBlue, ColourBlue);
  t.io->screen.Plot(10, 322);
}
bool Redrawn(const PlanSim& t) {
  return t.io->screen.Pixel(10, 322) != ColourBlue;
}

// Page keys move by 18 and the top line stays within 1 to 50. From 1 PgDn gives 19; from 40 it
// would give 58 and stops at 50 with a tone. 19 to 1 is an exact step and stays silent. A stopped
// key still redraws, but on another tab or on the line-edit page the key only sounds the tone.
TEST(PlanScroll, KeysStepWithinTheBoundsAndRedrawEveryTime) {
  struct Case {
    int tab, page, top, scan, expected;
    bool beep;
  };
  const Case cases[] = {
      {1, 0, 1, kScanUp, 1, true},     {1, 0, 1, kScanPgDn, 19, false}, {1, 0, 19, kScanPgUp, 1, false},
      {1, 0, 10, kScanPgUp, 1, true},  {1, 0, 40, kScanPgDn, 50, true}, {1, 0, 49, kScanDown, 50, false},
      {1, 0, 50, kScanDown, 50, true}, {1, 0, 30, kScanHome, 1, false}, {1, 0, 5, kScanDown, 6, false},
      {3, 0, 5, kScanPgDn, 5, true},   {1, 1, 5, kScanHome, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tab " << c.tab << " page " << c.page << " top " << c.top << " scan "
                                      << c.scan);
    PlanSim t;
    Station& st = t.st();
    st.ActiveTab = c.tab;
    st.PlanPage = c.page;
    st.PlanTopLine = c.top;
    Scribble(t);
    const int tones = t.io->TonesPlayed();
    DispatchKey(*t.sim, ScanKey(c.scan));
    EXPECT_EQ(st.PlanTopLine, c.expected);
    EXPECT_EQ(t.io->TonesPlayed() - tones, c.beep ? 1 : 0);
    if (c.beep) {
      EXPECT_EQ(t.io->LastToneFrequency(), 4000);
    }
    const bool allowed = c.tab == 1 && c.page == 0;
    EXPECT_EQ(Redrawn(t), allowed);
  }
}

TEST(PlanScroll, TheWindowShowsNineteenLinesFromTheTopLine) {
  PlanSim t;
  Station& st = t.st();
  DispatchKey(*t.sim, ScanKey(kScanPgDn));
  const Screen& screen = t.io->screen;
  EXPECT_TRUE(ShowsTextAt(screen, 41, 2, ColourWhite, ColourBlack, NumberField(st.PlanTrainNumber[19])));
  EXPECT_TRUE(ShowsTextAt(screen, 59, 2, ColourWhite, ColourBlack, NumberField(st.PlanTrainNumber[37])));
  EXPECT_TRUE(ShowsTextAt(screen, 41, 59, ColourYellowBlink, ColourBlack, "^^"));
  EXPECT_TRUE(ShowsTextAt(screen, 59, 59, ColourWhite, ColourBlack, "VV"));
  st.PlanTopLine = 50;
  DrawPlanTab(*t.sim);
  EXPECT_TRUE(ShowsTextAt(screen, 59, 59, ColourRed, ColourBlack, "VV"));
  DispatchKey(*t.sim, ScanKey(kScanHome));
  EXPECT_TRUE(ShowsTextAt(screen, 41, 59, ColourWhite, ColourBlack, "  "));
}

TEST(PlanRowAt, BandsAreTheUpperSixPixelRowsOfEachTextRow) {
  struct Case {
    int y;
    PlanRowHit::Kind kind;
    int index;  // with PlanTopLine 5
  };
  const Case cases[] = {
      {100, PlanRowHit::Nothing, 0},   {270, PlanRowHit::Nothing, 0},   {271, PlanRowHit::Nothing, 0},
      {272, PlanRowHit::Completed, 5}, {277, PlanRowHit::Completed, 5}, {278, PlanRowHit::Nothing, 0},
      {304, PlanRowHit::Completed, 1}, {309, PlanRowHit::Completed, 1}, {310, PlanRowHit::Nothing, 0},
      {312, PlanRowHit::Nothing, 0},   {315, PlanRowHit::Nothing, 0},   {319, PlanRowHit::Nothing, 0},
      {320, PlanRowHit::Line, 5},      {325, PlanRowHit::Line, 5},      {326, PlanRowHit::Nothing, 0},
      {328, PlanRowHit::Line, 6},      {469, PlanRowHit::Line, 23},     {470, PlanRowHit::Nothing, 0},
      {478, PlanRowHit::Nothing, 0},
  };
  Station st;
  st.PlanTopLine = 5;
  for (const Case& c : cases) {
    const PlanRowHit hit = PlanRowAt(st, c.y);
    EXPECT_EQ(hit.kind, c.kind) << "y " << c.y;
    EXPECT_EQ(hit.index, c.index) << "y " << c.y;
  }
}

TEST(PlanClick, RowsActivateLinesAndFilledSlots) {
  struct Case {
    const char* what;
    int y, page, repair;
    int line, slot;
    bool beep;
  };
  const Case cases[] = {
      {"plan row 3", VisibleLineY(3), 0, 0, 3, 0, false},     {"filled slot 1", CompletedSlotY(1), 0, 0, 0, 1, false},
      {"empty slot 2", CompletedSlotY(2), 0, 0, 0, 0, false}, {"separator row", 314, 0, 0, 7, 0, false},
      {"line-edit page", VisibleLineY(3), 1, 0, 7, 0, true},  {"repair running", VisibleLineY(3), 0, 1, 7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanSim t(true);
    Station& st = t.st();
    SetCompleted(st, 1, {1234, 1, 1450, 1449, 36, 9});
    // 7 is a marker: 7 afterwards means the click left the active line alone, 0 that it was
    // cleared. A click on a slot clears it even when the slot is empty, while one on the separator
    // row does not.
    st.ActivePlanLine = 7;
    st.PlanPage = c.page;
    st.RepairState = c.repair;
    const int tones = t.io->TonesPlayed();
    t.io->SetMouse(100, c.y, 1);
    LeftClick(*t.sim);
    EXPECT_EQ(st.ActivePlanLine, c.line);
    EXPECT_EQ(st.ActiveCompletedSlot, c.slot);
    EXPECT_EQ(t.io->TonesPlayed() - tones, c.beep ? 1 : 0);
  }
}

// Line i of a plan whose lines are numbered 1000 + i.
LineSpec Numbered(int i) {
  return {1000 + i, 1, 1530, 1529, 36, 9};
}

TEST(PlanButtons, CopyListsTheCopyBelowItsLineAsAShuntingMove) {
  PlanSim t(true);
  Station& st = t.st();
  for (int i = 1; i <= kPlanLineCount; ++i) SetLine(st, i, Numbered(i));
  // The delay stays with the original; the copy starts at 0 and gets action 3, which the row shows
  // as R where action 1 shows as V.
  st.PlanDelay[3] = 7;
  st.ActivePlanLine = 3;
  t.LeftAt(500, 290);  // " KOPIE  REGEL "
  EXPECT_EQ(st.ActivePlanLine, 0);
  EXPECT_EQ(st.PlanTrainNumber[3], 1003);
  EXPECT_EQ(st.PlanAction[3], 1);
  EXPECT_EQ(st.PlanDelay[3], 7);
  EXPECT_EQ(st.PlanTrainNumber[4], 1003);
  EXPECT_EQ(st.PlanAction[4], 3);
  EXPECT_EQ(st.PlanDelay[4], 0);
  EXPECT_EQ(st.PlanFrom[4], 36);
  EXPECT_EQ(st.PlanComposition[4], "1x T2      ");
  EXPECT_EQ(st.PlanTrainNumber[5], 1004);
  EXPECT_EQ(st.PlanTrainNumber[100], 1099);  // 1100 fell off the end
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(4), 2, ColourWhite, ColourBlack, NumberField(1003) + "R "));
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(5), 2, ColourWhite, ColourBlack, NumberField(1004) + "V "));
}

TEST(PlanButtons, DeleteRemovesTheLineAtTheNextDraw) {
  PlanSim t(true);
  Station& st = t.st();
  for (int i = 1; i <= 4; ++i) SetLine(st, i, Numbered(i));
  st.ActivePlanLine = 4;
  t.LeftAt(500, 310);  // "   WIS REGEL  "
  EXPECT_EQ(st.PlanTrainNumber[4], 0);
  EXPECT_EQ(st.ActivePlanLine, 0);
  EXPECT_TRUE(AllColour(t.io->screen, 8, 8 * (RowOfLine(4) - 1), 470, 8 * RowOfLine(4) - 1, ColourBlack));

  st.ActivePlanLine = 2;
  t.LeftAt(500, 310);
  EXPECT_EQ(st.PlanTrainNumber[2], 1003);
  EXPECT_EQ(st.PlanTrainNumber[3], 0);
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(2), 2, ColourWhite, ColourBlack, NumberField(1003)));
}

TEST(PlanButtons, LineButtonsWithoutAnActiveLineChangeNothing) {
  PlanSim t(true);
  Station& st = t.st();
  for (int i = 1; i <= 3; ++i) SetLine(st, i, Numbered(i));
  for (const int y : {270, 290, 310}) t.LeftAt(500, y);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(st.PlanTrainNumber[i], 1000 + i);
  EXPECT_EQ(st.PlanTrainNumber[4], 0);
  EXPECT_EQ(st.PlanPage, 0);
  EXPECT_EQ(st.MessageKind, 0);
}

TEST(PlanButtons, HitBoxesAreExclusive) {
  struct Case {
    int x, y;
    bool pressed;
  };
  // " KOPIE  REGEL " at (490, 285), 138 pixels wide.
  const Case cases[] = {{490, 290, false}, {491, 290, true},  {627, 290, true},
                        {628, 290, false}, {500, 285, false}, {500, 299, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    PlanSim t;
    t.io->SetMouse(c.x, c.y, 1);
    LeftClick(*t.sim);
    EXPECT_EQ(t.st().ButtonPressed[kCopyLineButton], c.pressed ? 1 : 0);
  }
}

TEST(PlanButtons, ChangeLineOpensTheEditPageOnlyForAVisibleLine) {
  // A plan of its own: a train entering the layout would redraw the tab, and
  // every redraw while the button is held refuses again.
  PlanSim t(true);
  Station& st = t.st();
  for (int i = 1; i <= 40; ++i) SetLine(st, i, Numbered(i));
  st.ActivePlanLine = 30;
  const int tones = t.io->TonesPlayed();
  t.LeftAt(500, 270);  // " WIJZIG REGEL "
  t.Passes(1);         // the warning reaches the message line
  EXPECT_EQ(st.PlanPage, 0);
  EXPECT_EQ(st.EditedPlanLine, 30);
  EXPECT_EQ(t.io->TonesPlayed() - tones, 1 + 3);  // the refusal, then the warning's beeps
  EXPECT_NE(t.Log().find("FOUT   : LET OP: Actieve regel is niet zichtbaar!"), std::string::npos);

  st.ActivePlanLine = 19;
  t.LeftAt(500, 270);
  EXPECT_EQ(st.PlanPage, 1);
  EXPECT_EQ(st.EditedPlanLine, 19);
  EXPECT_EQ(st.ButtonPressed[kChangeLineButton], 0);
  // Page 1: its own buttons, labelled in yellow.
  EXPECT_TRUE(testing::ShowsText(t.io->screen, 495, 277, ColourYellow, ColourGrey, " TERUG NAAR PR  "));
  EXPECT_TRUE(testing::ShowsText(t.io->screen, 495, 417, ColourYellow, ColourGrey, " WIJZIG Instel  "));

  // Rows answer with the refusal tone only, keys too.
  const int before = t.io->TonesPlayed();
  t.LeftAt(100, VisibleLineY(2));
  DispatchKey(*t.sim, ScanKey(kScanDown));
  EXPECT_EQ(t.io->TonesPlayed() - before, 2);
  EXPECT_EQ(st.ActivePlanLine, 19);

  for (const auto& [y, request] :
       {std::pair{330, kChangeNumberButton}, std::pair{350, kChangeRouteButton}, std::pair{370, kChangeActionButton}}) {
    // Cleared so that the value found afterwards comes from this click.
    st.EditDialogRequest = 0;
    t.io->SetMouse(500, y, 1);
    LeftClick(*t.sim);
    EXPECT_EQ(st.EditDialogRequest, request);
    // The release and the pass end this press before the next button is tried.
    t.io->SetMouse(500, y, 0);
    t.Passes(1);
  }

  // A route edit left half done must not survive the way back to the plan.
  st.RouteEditState = 2;
  st.RouteEditFrom = 36;
  t.LeftAt(500, 270);  // "TERUG NAAR PR "
  EXPECT_EQ(st.PlanPage, 0);
  EXPECT_EQ(st.ButtonPressed[kBackButton], 0);
  EXPECT_EQ(st.RouteEditState, 0);
  EXPECT_EQ(st.RouteEditFrom, 0);
  EXPECT_TRUE(testing::ShowsText(t.io->screen, 495, 277, ColourWhite, ColourGrey, "  WIJZIG REGEL  "));
}

TEST(PlanDelay, MinutesAcrossTheHour) {
  struct Case {
    int plan, now, minutes;
  };
  // Times are hour times 100 plus minutes, so plain subtraction fails across the hour: 1503 - 1458
  // is 45, but 903 - 898 minutes is 5. The pair 1559 and 1560 has a minute value of 60 and still
  // gives 1.
  const Case cases[] = {{1458, 1503, 5},  {1455, 1500, 5},   {1459, 1500, 1}, {1500, 1500, 0},
                        {1448, 1612, 84}, {1300, 1500, 120}, {1559, 1560, 1}};
  for (const Case& c : cases) EXPECT_EQ(DelayMinutes(c.plan, c.now), c.minutes) << c.plan << " " << c.now;
}

TEST(PlanDelay, FieldKeepsFourPlaces) {
  struct Case {
    int delay;
    const char* field;
  };
  // A sign, two places for the number and a blank. Zero leaves the field empty, 100 and more shows
  // as >99, and below -99 the field stops at -99.
  const Case cases[] = {{0, "    "},   {5, "+ 5 "},   {12, "+12 "}, {99, "+99 "},
                        {100, ">99 "}, {184, ">99 "}, {-3, "- 3 "}, {-150, "-99 "}};
  for (const Case& c : cases) EXPECT_EQ(DelayField(c.delay), c.field) << c.delay;
}

TEST(PlanDelay, TheDrawCountsItWhileTheTrainIsNotYetThere) {
  struct Case {
    int now;
    bool arrived;
    int delay;
    const char* row;
  };
  // The delay counts from the planned time 14:58, not the start 14:56: 15:03 gives 5 and 17:40
  // gives 162, stored in full although the row shows >99. With the train's number in to-section 9
  // nothing is counted.
  const Case cases[] = {{1503, false, 5, "  4711 V 14:58 + 5 14:56 4  B  "},
                        {1458, false, 0, "  4711 V 14:58     14:56 4  B  "},
                        {1503, true, 0, "  4711 V 14:58     14:56 4  B  "},
                        {1740, false, 162, "  4711 V 14:58 >99 14:56 4  B  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    PlanSim t(true);
    Station& st = t.st();
    SetLine(st, 1, {4711, 1, 1458, 1456, 36, 9});
    st.SimTime = c.now;
    if (c.arrived) st.SectionTrainNumber[9] = 4711;
    DrawPlanTab(*t.sim);
    EXPECT_EQ(st.PlanDelay[1], c.delay);
    // Each clock value here lies past the start of 14:56, so the row is red even where the delay
    // is 0.
    const int colour = c.now > 1456 ? ColourRed : ColourWhite;
    EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(1), 2, colour, ColourBlack, c.row));
  }
}

TEST(PlanColours, ByStartTimeAndTheActiveLinesTrain) {
  // Lines 1 to 3 belong to train 100, line 4 to train 200; the clock stands
  // at 15:00.
  struct Case {
    int active, line, start, text, background;
  };
  // The active line has a background of its own, red once its start has passed and grey otherwise.
  // Lines of the same train above it blink when late or due, lines below it stay green, and other
  // trains go by start time alone: red when late, yellow when due, white before. With no active
  // line that last rule covers train 100 too.
  const Case cases[] = {
      {2, 2, 1459, ColourWhite, ColourRed},         {2, 2, 1500, ColourYellow, ColourGrey},
      {2, 2, 1501, ColourWhite, ColourGrey},        {2, 1, 1459, ColourRedBlink, ColourBlack},
      {2, 1, 1500, ColourYellowBlink, ColourBlack}, {2, 1, 1501, ColourGreen, ColourBlack},
      {2, 3, 1459, ColourGreen, ColourBlack},       {2, 3, 1500, ColourGreen, ColourBlack},
      {2, 3, 1501, ColourGreen, ColourBlack},       {2, 4, 1459, ColourRed, ColourBlack},
      {2, 4, 1500, ColourYellow, ColourBlack},      {2, 4, 1501, ColourWhite, ColourBlack},
      {0, 1, 1459, ColourRed, ColourBlack},         {0, 3, 1500, ColourYellow, ColourBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "active " << c.active << " line " << c.line << " start " << c.start);
    PlanSim t(true);
    Station& st = t.st();
    for (int i = 1; i <= 4; ++i) SetLine(st, i, {i < 4 ? 100 : 200, 3, 1530, 1530, 36, 9});
    st.PlanStartTime[c.line] = c.start;
    st.SimTime = 1500;
    st.ActivePlanLine = c.active;
    DrawPlanTab(*t.sim);
    EXPECT_TRUE(
        ShowsTextAt(t.io->screen, RowOfLine(c.line), 2, c.text, c.background, NumberField(st.PlanTrainNumber[c.line])));
  }
}

TEST(PlanColours, CompletedLinesAboveTheSeparator) {
  PlanSim t(true);
  Station& st = t.st();
  SetCompleted(st, 1, {111, 1, 1450, 1449, 36, 9});
  SetCompleted(st, 2, {222, 1, 1450, 1449, 36, 9});
  st.CompletedLines.PlanDelay[2] = 3;
  st.ActiveCompletedSlot = 2;
  // A new count at 15:30 against 14:50 would give 40, so a 3 on the row shows that the stored
  // value is kept.
  st.SimTime = 1530;
  DrawPlanTab(*t.sim);
  const Screen& screen = t.io->screen;
  EXPECT_TRUE(ShowsTextAt(screen, 39, 2, ColourGreen, ColourBlack, "   111 V 14:50     14:49 4  B  "));
  // The stored delay, not one counted again.
  EXPECT_TRUE(ShowsTextAt(screen, 38, 2, ColourGreen, ColourGrey, "   222 V 14:50 + 3 14:49 4  B  "));
  EXPECT_TRUE(AllColour(screen, 8, 8 * 36, 470, 8 * 37 - 1, ColourBlack));  // slot 3 empty
  EXPECT_TRUE(AllColour(screen, 0, 315, 484, 315, ColourWhite));
}

TEST(PlanDraw, EmptyLinesAndSlotsAreRemoved) {
  PlanSim t(true);
  Station& st = t.st();
  for (const int i : {1, 3, 6}) SetLine(st, i, Numbered(i));
  SetCompleted(st, 2, {222, 1, 1450, 1449, 36, 9});
  st.ActivePlanLine = 6;
  DrawPlanTab(*t.sim);
  EXPECT_EQ(st.PlanTrainNumber[1], 1001);
  EXPECT_EQ(st.PlanTrainNumber[2], 1003);
  EXPECT_EQ(st.PlanTrainNumber[3], 1006);
  EXPECT_EQ(st.PlanTrainNumber[4], 0);
  EXPECT_EQ(st.CompletedLines.PlanTrainNumber[1], 222);
  // The active line is still the same line, now one of the moved ones.
  EXPECT_EQ(st.ActivePlanLine, 3);
}

TEST(PlanDraw, AFreshArrivalIsMarkedUntilActivated) {
  PlanSim t(true);
  Station& st = t.st();
  SetLine(st, 1, {4711, 0, 1458, 1456, 43, 28});
  st.PlanTrainEntered[1] = 1;
  st.SimTime = 1450;
  DrawPlanTab(*t.sim);
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(1), 9, ColourBlack, ColourYellowBlink, "A"));

  // The first click on the marked line only removes the mark; it takes a second one to make the
  // line active.
  t.LeftAt(100, VisibleLineY(1));
  EXPECT_EQ(st.PlanTrainEntered[1], 0);
  EXPECT_EQ(st.ActivePlanLine, 0);
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(1), 2, ColourWhite, ColourBlack, "  4711 A "));

  t.LeftAt(100, VisibleLineY(1));
  EXPECT_EQ(st.ActivePlanLine, 1);
  EXPECT_TRUE(ShowsTextAt(t.io->screen, RowOfLine(1), 2, ColourWhite, ColourGrey, "  4711 A "));
}

TEST(PlanDraw, DepartureHoldsFromTheLinesDrawn) {
  struct Case {
    const char* what;
    bool completed;
    int action, hold, expected;
  };
  // A drawn departure line copies its planned time 1506 to the from-section only when nothing is
  // held there; an existing 1400 stays. A completed line with action 3 clears the hold, but one
  // still in the plan does not touch it.
  const Case cases[] = {
      {"departure line sets", false, 1, 0, 1506},     {"departure line keeps a hold", false, 1, 1400, 1400},
      {"other line leaves it", false, 3, 1400, 1400}, {"completed departure sets", true, 1, 0, 1506},
      {"completed move clears", true, 3, 1400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanSim t(true);
    Station& st = t.st();
    const LineSpec line{6255, c.action, 1506, 1505, 36, 9};
    if (c.completed) {
      SetCompleted(st, 1, line);
    } else {
      SetLine(st, 1, line);
    }
    st.SectionDepartureTime[36] = c.hold;
    DrawPlanTab(*t.sim);
    EXPECT_EQ(st.SectionDepartureTime[36], c.expected);
  }
  // Only the lines in view are looked at, and only while the train is there.
  PlanSim t(true);
  Station& st = t.st();
  for (int i = 2; i <= 20; ++i) SetLine(st, i, Numbered(i));
  SetLine(st, 21, {6255, 1, 1506, 1505, 36, 9});
  SetLine(st, 1, {1234, 1, 1506, 1505, 17, 9});
  DrawPlanTab(*t.sim);
  EXPECT_EQ(st.SectionDepartureTime[36], 0);
  EXPECT_EQ(st.SectionDepartureTime[17], 0);
}

}  // namespace
}  // namespace zolmer
