/*
 * Checks that the built-in tables are read item by item in the right order and land in the right
 * station fields. The reader keeps one position in the station data, shared by the loaders and the
 * single-item reads, and each read moves it on. ResetReader puts it at the start of a table, and a
 * test must then take every item in between to reach a later one. The last test looks at the
 * loaded layout instead of the reader.
 */
#include "model/builtin_tables.h"

#include <gtest/gtest.h>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

// The loaders have to run in this order: each begins where the one before stopped, and a loader
// that takes one item too many or too few shifts all that follow.
TEST(BuiltinReader, ReadsTablesOnWithoutRepositioning) {
  TestSim t(false);
  Sim& sim = *t.sim;
  LoadSections(sim);
  // After the sections the reader stands on the first signal row.
  EXPECT_EQ(sim.st.ReaderPosition, TableStart(Table::Signals));
  LoadSignals(sim);
  EXPECT_EQ(sim.st.ReaderPosition, TableStart(Table::Switches));
  LoadSwitches(sim);
  EXPECT_EQ(sim.st.ReaderPosition, TableStart(Table::Routes));
}

TEST(BuiltinReader, NumberItemsIgnoreBlanksAndTrailingText) {
  TestSim t(false);
  Sim& sim = *t.sim;
  // Signal row 33 carries a comment after its last number and still gives five items.
  ResetReader(sim, Table::Signals);
  // Skips 32 rows of five numbers, 160 items, to stand at row 33.
  for (int row = 1; row < 33; ++row) {
    for (int item = 0; item < 5; ++item) ReadNumber(sim);
  }
  const int row33[] = {66, 230, 54, -1, 1};
  for (const int expected : row33) EXPECT_EQ(ReadNumber(sim), expected);
  // Had the comment counted as an item, this read would not give the first number of row 34.
  EXPECT_EQ(ReadNumber(sim), 104);  // row 34 follows at once

  // Timetable row 1 holds " 7" with a leading blank.
  ResetReader(sim, Table::Timetable);
  // Passes over four items so that the next read takes the fifth, the one with the blank.
  for (int item = 0; item < 4; ++item) ReadNumber(sim);
  EXPECT_EQ(ReadNumber(sim), 7);
  EXPECT_EQ(ReadNumber(sim), 30);
}

TEST(BuiltinReader, StringItemsQuotedAndUnquoted) {
  TestSim t(false);
  Sim& sim = *t.sim;
  ResetReader(sim, Table::ScriptedMessages);
  EXPECT_EQ(ReadNumber(sim), 1);
  EXPECT_EQ(ReadString(sim), "PORTOFOONNET  : Graag van tractie via 10 en 30 naar spoor 53!");
  // Row 1 takes eleven items: the number, the text and these nine. The 2 read next is the start of
  // row 2, which confirms the count.
  for (int item = 0; item < 9; ++item) ReadNumber(sim);
  EXPECT_EQ(ReadNumber(sim), 2);
  // The text is read only to move the reader past it.
  ReadString(sim);
  for (int item = 0; item < 8; ++item) ReadNumber(sim);
  EXPECT_EQ(ReadString(sim), "1x ICM III Extra");

  // Unquoted labels keep their blanks.
  ResetReader(sim, Table::Buttons);
  ReadNumber(sim);
  ReadNumber(sim);
  EXPECT_EQ(ReadString(sim), " WIJZIG REGEL ");
  EXPECT_EQ(ReadNumber(sim), 0);

  // Route groups are text: their leading zeros stay.
  ResetReader(sim, Table::Routes);
  EXPECT_EQ(ReadNumber(sim), 5);
  EXPECT_EQ(ReadNumber(sim), 12);
  EXPECT_EQ(ReadString(sim), "131110160171181191");
  EXPECT_EQ(ReadString(sim), "120150");

  // The fourteen positions are read in one run from the start of the table.
  ResetReader(sim, Table::TabPositions);
  const int tabs[] = {2, 96, 98, 208, 210, 336, 338, 424, 426, 535, 537, 584, 586, 630};
  for (const int expected : tabs) EXPECT_EQ(ReadNumber(sim), expected);
}

// Samples rows from the start, middle and end of the tables and compares each field, so swapped
// columns or a shifted row show up. Rows count from 1.
TEST(LayoutLoaders, RowsAsTabled) {
  TestSim t;
  const Station& st = t.st();
  struct SectionRow {
    int row, x, y, x1, x2;
    const char* name;
    int left, right;
  };
  const SectionRow sections[] = {
      {1, 5, 114, 0, 0, "Ut", 0, 0},        {13, 186, 44, 178, 229, "30", 18, 30},
      {28, 406, 30, 370, 465, "9", 44, 60}, {30, 406, 72, 370, 465, "7", 42, 58},
      {31, 406, 72, 370, 465, "7", 42, 58}, {35, 434, 142, 425, 465, "5b", 51, 56},
      {48, 608, 206, 0, 0, "Ahp", 0, 0},
  };
  for (const SectionRow& r : sections) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(st.SectionLabelX[r.row], r.x);
    EXPECT_EQ(st.SectionLabelY[r.row], r.y);
    EXPECT_EQ(st.SectionTrackX1[r.row], r.x1);
    EXPECT_EQ(st.SectionTrackX2[r.row], r.x2);
    EXPECT_EQ(st.SectionName[r.row], r.name);
    EXPECT_EQ(st.SectionLeftSignal[r.row], r.left);
    EXPECT_EQ(st.SectionRightSignal[r.row], r.right);
  }
  // Row and number are separate: row 30 holds signal 84 and row 33 holds signal 66.
  struct SignalRow {
    int row, number, x, y, direction, flag;
  };
  const SignalRow signals[] = {
      {1, 12, 63, 188, 1, 1}, {30, 84, 230, 48, 1, 0}, {33, 66, 230, 54, -1, 1}, {65, 204, 578, 166, -1, 1}};
  for (const SignalRow& r : signals) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(st.SignalNumber[r.row], r.number);
    EXPECT_EQ(st.SignalX[r.row], r.x);
    EXPECT_EQ(st.SignalY[r.row], r.y);
    EXPECT_EQ(st.SignalDirection[r.row], r.direction);
    EXPECT_EQ(st.SignalFlag[r.row], r.flag);
  }
  // The sum covers the rows that are not sampled above; with flags of 0 and 1 it is the number of
  // flagged signals.
  int flagged = 0;
  for (int g = 1; g <= kSignalCount; ++g) flagged += st.SignalFlag[g];
  EXPECT_EQ(flagged, 11);
  struct SwitchRow {
    int row, x, y, approach, straight, leg, branch, extra;
    const char* name;
  };
  const SwitchRow switches[] = {{1, 89, 172, 63, 0, 1, 1, 0, "21a"},
                                {13, 84, 116, 85, 63, -1, -1, 3, "11"},
                                {22, 241, 18, 230, 250, 1, 1, 0, "Ot81"},
                                {77, 145, 134, 138, 177, -1, 1, 0, "43"},
                                {82, 250, 106, 110, 217, -1, -1, 2, "93"}};
  for (const SwitchRow& r : switches) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(st.SwitchX[r.row], r.x);
    EXPECT_EQ(st.SwitchY[r.row], r.y);
    EXPECT_EQ(st.SwitchApproachEnd[r.row], r.approach);
    EXPECT_EQ(st.SwitchStraightEnd[r.row], r.straight);
    EXPECT_EQ(st.SwitchLegDirection[r.row], r.leg);
    EXPECT_EQ(st.SwitchBranchDirection[r.row], r.branch);
    EXPECT_EQ(st.SwitchExtraLeg[r.row], r.extra);
    EXPECT_EQ(st.SwitchName[r.row], r.name);
  }
}

}  // namespace
}  // namespace zolmer
