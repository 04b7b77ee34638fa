/*
 * Runs the dialogs that change a plan line and the one that renumbers a train in a section. Plan
 * dialogs open from EditedPlanLine and EditDialogRequest, and then take digits or clicked
 * sections. The section dialog starts from FirstSection with NumberChangeState 1; it uses the
 * number of the active plan line at once, or waits for six digits if no line is active. Accepted
 * or refused, a finished entry resets its state, and refusals are explained in the notice or the
 * message line.
 */
#include "plan/edit_dialogs.h"

#include <gtest/gtest.h>

#include "display/message_line.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

void Open(TestSim& t, int request, int line) {
  // The line and the request must both be set before OpenEditDialog, which is given nothing but
  // the simulation.
  t.st().EditedPlanLine = line;
  t.st().EditDialogRequest = request;
  OpenEditDialog(*t.sim);
  t.st().EditDialogRequest = 0;
}

void Type(TestSim& t, const std::string& digits, bool planLine) {
  for (const char d : digits) {
    if (planLine) {
      TypePlanNumber(*t.sim, d);
    } else {
      TypeSectionNumber(*t.sim, d);
    }
  }
}

TEST(EditDialogs, PlanLineNumber) {
  struct Case {
    const char* typed;
    int expected;
    const char* notice;
  };
  // A leading 9 and an all-zero number are refused and leave 19849 in place. A leading zero is
  // accepted but not stored: "012345" becomes 12345.
  const Case cases[] = {{"900001", 19849, "FOUT: Dit is een sternummer!!! Nummer niet gewijzigd!"},
                        {"000000", 19849, "FOUT: Het nummer 000000 is niet toegestaan!"},
                        {"012345", 12345, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestSim t;
    Station& st = t.st();
    Open(t, kChangeNumberButton, 1);
    EXPECT_EQ(st.PlanNumberEntry, 1);
    // Five digits keep the entry open; the sixth closes it and applies the number without a
    // further key.
    Type(t, std::string(c.typed).substr(0, 5), true);
    EXPECT_EQ(st.PlanNumberEntry, 1);
    Type(t, std::string(c.typed).substr(5), true);
    EXPECT_EQ(st.PlanNumberEntry, 0);
    EXPECT_EQ(st.TypedNumber, "");
    EXPECT_EQ(st.PlanTrainNumber[1], c.expected);
    if (std::string(c.notice).empty()) {
      EXPECT_EQ(st.NoticeMode, kNoticeIdle);
    } else {
      EXPECT_EQ(st.NoticeText, c.notice);
      EXPECT_EQ(st.NoticeMode, kNoticeWarning);
    }
  }
}

TEST(EditDialogs, RouteChangeChecksBothTables) {
  struct Case {
    int from, to;
    bool changed;
    const char* message;
  };
  const Case cases[] = {
      {13, 28, true, ""},
      {7, 46, true, ""},  // only a path joins them
      {1, 48, false, "Route van spoor Ut naar spoor Ahp bestaat niet!"},
      {29, 24, false, "Rijweg van spoor 8 naar spoor Tc kan maar in één richting."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    TestSim t;
    Station& st = t.st();
    Open(t, kChangeRouteButton, 2);
    EXPECT_EQ(st.RouteEditState, 2);
    RouteEditClick(*t.sim, c.from);
    RouteEditClick(*t.sim, c.from);  // the same section again does nothing
    EXPECT_EQ(st.RouteEditTo, 0);
    RouteEditClick(*t.sim, c.to);
    EXPECT_EQ(st.PlanFrom[2], c.changed ? c.from : 45);
    EXPECT_EQ(st.PlanTo[2], c.changed ? c.to : 28);
    EXPECT_EQ(st.MessageKind, c.changed ? kMessageNone : kMessageError);
    EXPECT_EQ(st.MessageText, c.message);
    EXPECT_EQ(st.RouteEditState, 0);
    EXPECT_EQ(st.RouteEditFrom, 0);
  }
}

TEST(EditDialogs, ActionCyclesAndAnnouncedArrivalsStay) {
  TestSim t;
  Station& st = t.st();
  ASSERT_EQ(st.PlanAction[4], 1);
  // Opening this dialog is the whole edit, with nothing to type or click: four openings bring
  // action 1 back to 1.
  for (int i = 0; i < 4; ++i) Open(t, kChangeActionButton, 4);
  EXPECT_EQ(st.PlanAction[4], 1);
  // Action 4 is the one that may not be changed; the dialog answers with a notice instead.
  st.PlanAction[8] = 4;
  Open(t, kChangeActionButton, 8);
  EXPECT_EQ(st.PlanAction[8], 4);
  EXPECT_EQ(st.NoticeText, "Deze trein is nog niet op het sporenplan zichtbaar!");
}

TEST(EditDialogs, SectionNumberFromTheActiveLine) {
  struct Case {
    const char* what;
    int lineNumber;
    int expectedNumber;
    const char* notice;
  };
  const Case cases[] = {
      {"standing elsewhere", 17751, 6255, "Trein 17751 staat al op spoor 26. Treinnummer NIET gewijzigd!"},
      {"same number", 6255, 6255, "Nieuwe treinnummer op spoor 4 was gelijk aan het oude nummer."},
      {"new number", 4711, 4711, "Op spoor 4 is treinnummer 6255 gewijzigd in 4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    Station& st = t.st();
    // An active plan line supplies the number, so StartNumberChange finishes in one call without
    // typing.
    st.ActivePlanLine = 10;
    st.PlanTrainNumber[10] = c.lineNumber;
    st.PlanSpeed[10] = 80;
    st.PlanTrainLength[10] = 9;
    st.FirstSection = 36;
    st.NumberChangeState = 1;
    StartNumberChange(*t.sim);
    EXPECT_EQ(st.SectionTrainNumber[36], c.expectedNumber);
    EXPECT_EQ(st.NoticeText, c.notice);
    // Speed is taken from the line even when the number is the same; only the refused change keeps
    // the old 130.
    const bool given = std::string(c.what) != "standing elsewhere";
    EXPECT_EQ(st.SectionTrainSpeed[36], given ? 80 : 130);
    EXPECT_EQ(st.NumberChangeState, 0);
    EXPECT_EQ(st.FirstSection, 0);
    EXPECT_EQ(st.ActivePlanLine, 0);
  }
}

TEST(EditDialogs, SectionNumberTyped) {
  struct Case {
    const char* typed;
    int expected;
    const char* notice;
  };
  // Notices quote the typed text with its zeros while the table holds plain numbers: "004711" is
  // reported as 004711 and stored as 4711.
  const Case cases[] = {
      {"006255", 6255, "Nieuwe treinnummer op spoor 4 was gelijk aan het oude nummer."},
      {"017751", 6255, "Trein 017751 staat al op spoor 26. Treinnummer NIET gewijzigd!"},
      {"912345", 6255, "FOUT: Dit is een sternummer!!! Nummer op spoor 4 niet gewijzigd."},
      {"000000", 6255, "FOUT: Het nummer 000000 is niet toegestaan!"},
      {"004711", 4711, "Op spoor 4 is treinnummer 006255 gewijzigd in 004711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestSim t;
    Station& st = t.st();
    st.FirstSection = 36;
    st.NumberChangeState = 1;
    StartNumberChange(*t.sim);
    // Without an active line the same call only opens the entry: state 2 waits for digits, and the
    // section and old number are kept for the notices.
    EXPECT_EQ(st.NumberChangeState, 2);
    EXPECT_EQ(st.NumberChangeSection, 36);
    EXPECT_EQ(st.OldNumberText, "006255");
    Type(t, c.typed, false);
    EXPECT_EQ(st.SectionTrainNumber[36], c.expected);
    EXPECT_EQ(st.NoticeText, c.notice);
    EXPECT_EQ(st.NumberChangeState, 0);
    EXPECT_EQ(st.TypedSectionNumber, "");
  }
}

TEST(EditDialogs, NumberChangeOfAnEmptySectionEndsSilently) {
  TestSim t;
  Station& st = t.st();
  st.FirstSection = 13;
  st.NumberChangeState = 1;
  // Emptied first, so that any notice given for the empty section would be seen.
  st.NoticeText.clear();
  StartNumberChange(*t.sim);
  EXPECT_EQ(st.NumberChangeState, 0);
  EXPECT_EQ(st.FirstSection, 0);
  EXPECT_EQ(st.NoticeText, "");
}

TEST(EditDialogs, DigitKeysReachTheEntryThatWaits) {
  TestSim t;
  Station& st = t.st();
  Open(t, kChangeNumberButton, 1);
  for (const char* d : {"0", "0", "4", "7", "1", "1"}) t.io->QueueKey(d);
  // Eight passes leave two to spare for the six queued keys if each pass takes one.
  t.Passes(8);
  EXPECT_EQ(st.PlanTrainNumber[1], 4711);
}

}  // namespace
}  // namespace zolmer
