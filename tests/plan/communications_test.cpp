/*
 * Takes the scripted calls through CommunicationsStep and checks state, tones and pixels after
 * each step. CommState carries the flow: 0 waits for the due time, 1 is a call not yet announced,
 * 2 is a call that has rung and waits for its tab, and 3 is a listed call that waits for
 * confirmation, which leads back to 0. CommIndex counts the script entries delivered and turns -1
 * at the end of the script. The helpers set CommState directly to skip the waits, and they show a
 * tab first because the step's outcome depends on ActiveTab.
 */
#include "plan/communications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/message_line.h"
#include "display/palette.h"
#include "display/screen_probe.h"
#include "frame/dispatch.h"
#include "plan/incident.h"
#include "plan/recording_sim.h"
#include "plan/show_tab.h"
#include "support/screen_text.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::LabelInk;
using testing::RecordingSim;
using testing::ShowsTextAt;
using testing::SixPairs;

// One ring contains six tones of 1400, the number by which RingsIn divides.
const auto kRing = SixPairs(1400, 400, 1);

// Setting ActiveTab alone changes no pixels; ShowTab does the drawing that the screen checks read.
void Show(RecordingSim& t, int tab) {
  t.st().ActiveTab = tab;
  ShowTab(*t.sim);
}

// A call announced while the plan is shown.
void Announce(RecordingSim& t) {
  Show(t, 1);
  t.st().CommState = 1;
  CommunicationsStep(*t.sim);
  // A failed ASSERT leaves only this helper, and the calling test carries on.
  ASSERT_EQ(t.st().CommState, 2);
}

// The next call of the script, announced and then delivered on tab 5.
void DeliverNext(RecordingSim& t) {
  Show(t, kCommunicationsTab);
  // State 2 is forced whatever the previous call left behind, so several calls can be delivered in
  // a row without ringing or confirming.
  t.st().CommState = 2;
  CommunicationsStep(*t.sim);
}

// Handles a single press at the given point, then sets the button back to 0 so that later steps do
// not find it still held.
void Click(RecordingSim& t, int x, int y) {
  t.io->SetMouse(x, y, 1);
  LeftClick(*t.sim);
  t.io->SetMouse(x, y, 0);
}

// Counts only the 1400 tones, so a beep of 4000 does not matter. The integer division drops an
// unfinished ring: 11 such tones count as 1.
int RingsIn(const RecordingSim& t) {
  int rings = 0;
  for (const auto& tone : t.io->tones) rings += tone.first == 1400 ? 1 : 0;
  return rings / 6;
}

// Fills a call out to 72 characters, so that a comparison also covers the blank cells to its
// right. A longer text would be cut off.
std::string Padded(std::string text) {
  text.resize(72, ' ');
  return text;
}

TEST(CommunicationsStep, AnnouncesOnlyWhileAnotherTabIsShown) {
  RecordingSim t;
  Station& st = t.st();
  Show(t, kCommunicationsTab);
  st.CommState = 1;
  for (int i = 0; i < 5; ++i) CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 1);
  EXPECT_TRUE(t.io->tones.empty());
  EXPECT_EQ(LabelInk(t.screen().Pixels()), ColourWhite);

  // Leaving the tab announces at once: the ring, with the label lit during it.
  Show(t, 3);
  CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 2);
  EXPECT_EQ(st.CommRinging, 1);
  EXPECT_EQ(t.io->tones, kRing);
  ASSERT_NE(t.io->atFirstTone, nullptr);
  // The picture kept at the first tone shows that the label was already blinking when the sound
  // began, not only afterwards.
  EXPECT_EQ(LabelInk(*t.io->atFirstTone), ColourWhiteBlink);
  EXPECT_EQ(LabelInk(t.screen().Pixels()), ColourWhiteBlink);
  EXPECT_EQ(st.CommNextRing, t.io->Clock() + 20000);
}

TEST(CommunicationsStep, RingsEveryTwentySecondsUntilTheTabIsOpened) {
  RecordingSim t;
  Station& st = t.st();
  Announce(t);
  for (int ring = 0; ring < 3; ++ring) {
    t.io->Forget();
    // Puts the clock exactly on the ring time. The comparison is strict: if a ring leaves the
    // clock at 50000, the next time is 70000, the step at 70000 stays silent and the one at 70001
    // rings.
    t.io->AdvanceClock(st.CommNextRing - t.io->Clock());
    CommunicationsStep(*t.sim);
    EXPECT_TRUE(t.io->tones.empty()) << "not yet past the ring time";
    t.io->AdvanceClock(1);
    CommunicationsStep(*t.sim);
    EXPECT_EQ(t.io->tones, kRing);
    EXPECT_EQ(st.CommNextRing, t.io->Clock() + 20000);
  }

  // Opening the tab stops the ringing and lists the call on top, highlighted.
  t.io->Forget();
  Show(t, kCommunicationsTab);
  CommunicationsStep(*t.sim);
  EXPECT_EQ(RingsIn(t), 0);
  EXPECT_EQ(st.CommRinging, 0);
  EXPECT_EQ(st.CommNextRing, 0);
  EXPECT_EQ(st.CommState, 3);
  EXPECT_EQ(st.CommIndex, 1);
  const std::string first = "PORTOFOONNET  : Graag van tractie via 10 en 30 naar spoor 53!";
  EXPECT_EQ(st.CommLines[1], first);
  EXPECT_EQ(st.CommUnconfirmed[1], 1);
  EXPECT_TRUE(ShowsTextAt(t.screen(), 36, 2, ColourYellow, ColourGrey, Padded(first)));
  EXPECT_EQ(LabelInk(t.screen().Pixels()), ColourWhite);

  Show(t, 1);
  // 60000 ms is three ring intervals, so a ring time still in force would be heard here.
  t.io->AdvanceClock(60000);
  CommunicationsStep(*t.sim);
  EXPECT_EQ(RingsIn(t), 0);
}

TEST(CommunicationsStep, NoFurtherCallBeforeTheConfirmation) {
  RecordingSim t;
  Station& st = t.st();
  DeliverNext(t);
  ASSERT_EQ(st.CommState, 3);
  t.io->Forget();
  // Ten minutes on other tabs and on this one: nothing comes.
  for (int i = 0; i < 600; ++i) {
    Show(t, i % 2 == 0 ? 1 : kCommunicationsTab);
    t.io->AdvanceClock(1000);
    CommunicationsStep(*t.sim);
  }
  EXPECT_EQ(st.CommState, 3);
  EXPECT_EQ(st.CommIndex, 1);
  EXPECT_EQ(RingsIn(t), 0);

  Show(t, kCommunicationsTab);
  Click(t, 251, 451);
  // Confirming clears both the state and the due time; a due time of 0 is what lets the following
  // steps schedule the next call.
  EXPECT_EQ(st.CommState, 0);
  EXPECT_EQ(st.CommDue, 0);
  EXPECT_EQ(st.CommUnconfirmed[1], 0);
  EXPECT_EQ(st.ButtonPressed[kConfirmButton], 1);
  EXPECT_TRUE(ShowsTextAt(t.screen(), 36, 2, ColourWhite, ColourGrey, Padded(st.CommLines[1])));

  // The next call is scheduled two to about three minutes ahead and falls
  // due only once the clock is past that time.
  Millis scheduledAt = 0;
  // A step may leave CommDue at 0, so the loop repeats until one sets it. The bound turns a call
  // that is never scheduled into a failed ASSERT instead of an endless loop, and scheduledAt keeps
  // the clock from just before the step that succeeded.
  for (int i = 0; i < 1000000 && st.CommDue == 0; ++i) {
    scheduledAt = t.io->Clock();
    CommunicationsStep(*t.sim);
  }
  ASSERT_GT(st.CommDue, 0);
  EXPECT_GE(st.CommDue - scheduledAt, 120000);
  // The longest delay is 174463 ms, a little under 2 minutes 55 seconds.
  EXPECT_LE(st.CommDue - scheduledAt, 120000 + 54463);
  // Exactly on the due time the state remains 0; one millisecond later it becomes 1.
  t.io->AdvanceClock(st.CommDue - t.io->Clock());
  CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 0);
  t.io->AdvanceClock(1);
  CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 1);
}

TEST(ConfirmCalls, ClicksOnTheCommunicationsTab) {
  struct Case {
    int x, y;
    bool confirms, beeps;
  };
  // A hit needs x above 250 and y above 450 but below 465. The two misses with x at 250 or less
  // beep, even the one at y 300, while the two misses further right are silent.
  const Case cases[] = {
      {251, 451, true, false},   // just inside the button's left and top edges
      {600, 464, true, false},   // the hit reaches the panel's right edge
      {250, 455, false, true},   // not right of the left edge
      {100, 300, false, true},   // far left of it
      {300, 450, false, false},  // on the top edge
      {300, 465, false, false},  // below the button's height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.x << ", " << c.y);
    RecordingSim t;
    Station& st = t.st();
    Show(t, kCommunicationsTab);
    st.CommState = 3;
    st.CommDue = 123456;
    st.CommUnconfirmed[1] = 1;
    st.CommUnconfirmed[4] = 1;
    // Drops what was recorded before the click, so only the click's own sound is compared.
    t.io->Forget();
    Click(t, c.x, c.y);
    EXPECT_EQ(st.CommState, c.confirms ? 0 : 3);
    EXPECT_EQ(st.CommDue, c.confirms ? 0 : 123456);
    EXPECT_EQ(st.CommUnconfirmed[1] + st.CommUnconfirmed[4], c.confirms ? 0 : 2);
    EXPECT_EQ(st.ButtonPressed[kConfirmButton], c.confirms ? 1 : 0);
    using Tones = std::vector<std::pair<int, Millis>>;
    const Tones beep{{4000, TicksToMillis(1)}};
    EXPECT_EQ(t.io->tones, c.beeps ? beep : Tones{});
  }
}

// The script in order: kind 1 calls put their locomotive into a section
// (or none), kind 2 calls add an extra train to the plan.
TEST(CommunicationsStep, DeliversTheScriptInOrderAndThenStops) {
  // A key of 0 marks a radio call. If its section is 0 as well, the call places nothing and its
  // number is not compared with anything.
  struct Entry {
    const char* text;
    int section, number, length, speed;  // a radio call
    int key;                             // a traffic-controller call: its time key
  };
  const Entry script[] = {
      {"PORTOFOONNET  : Graag van tractie via 10 en 30 naar spoor 53!", 24, 800001, 2, 100, 0},
      {"VERKEERSLEIDER: Extra trein 84509 van Utrecht voor trein 2052 (voor)!", 0, 84509, 0, 0, 1511},
      {"PORTOFOONNET  : Ik wilde van tractie via 51 naar 27!", 12, 800002, 6, 100, 0},
      {"VERKEERSLEIDER: Extra ballasttrein 69705 van Zolmer-goed!", 0, 69705, 0, 0, 1515},
      {"PORTOFOONNET  : Graag van tractie via 10 naar 30!", 24, 800003, 2, 100, 0},
      {"VERKEERSLEIDER: Extra ballasttrein 69705 naar Zutphen!", 0, 69705, 0, 0, 1532},
      {"PORTOFOONNET  : tractie via 5a naar de 69705 met een Eloc!", 24, 800004, 2, 140, 0},
      {"PORTOFOONNET  : tractie via 51 en 23 naar spoor 2a met een proefrit!", 12, 800005, 2, 140, 0},
      {"PORTOFOONNET  : A.U.B. van spoor 24 via 51 naar 13 met een Dloc!", 0, 800006, 0, 0, 0},
      {"VERKEERSLEIDER: Extra proefritje 84649 naar Zevenaar!", 0, 84649, 0, 0, 1545},
      {"PORTOFOONNET  : Ik wilde van 27 via 51 naar 30!", 0, 800007, 0, 0, 0},
      {"VERKEERSLEIDER: Extra trein 84304 van Zutphen voor spoor 27 Westzijde!", 0, 84304, 0, 0, 1608},
      // The text names 84649, the plan gets 84650.
      {"VERKEERSLEIDER: Extra proefritje 84649 uit Zevenaar!", 0, 84650, 0, 0, 1615},
      {"PORTOFOONNET  : Ik wilde van 53 naar 30!", 11, 800008, 2, 100, 0},
      {"PORTOFOONNET  : Ik wilde nu van 30 via 51 naar 27!", 0, 800009, 0, 0, 0},
      {"PORTOFOONNET  : Graag met de 84304 via 51 naar 27!", 0, 800010, 0, 0, 0},
  };
  RecordingSim t;
  Station& st = t.st();
  int index = 0;
  for (const Entry& e : script) {
    SCOPED_TRACE(e.text);
    ++index;
    // Both copies are taken anew for each call, so the checks measure what this delivery changed
    // and not what earlier ones did.
    const auto occupancy = st.SectionOccupancy;
    const auto numbers = st.PlanTrainNumber;
    // Cleared so that the notice of an earlier plan change cannot pass for one from this call.
    st.NoticeMode = 0;
    DeliverNext(t);
    EXPECT_EQ(st.CommIndex, index);
    EXPECT_EQ(st.CommLines[1], e.text);
    EXPECT_EQ(st.CommUnconfirmed[1], 1);
    if (e.key == 0) {
      for (int s = 1; s <= kSectionCount; ++s) {
        // Each section is compared, not just the target, so a locomotive put in the wrong place
        // shows up too. A section of 0 matches no s, which means that no count may change.
        EXPECT_EQ(st.SectionOccupancy[s], occupancy[s] + (s == e.section ? 1 : 0)) << "section " << s;
      }
      if (e.section > 0) {
        EXPECT_EQ(st.SectionTrainNumber[e.section], e.number);
        EXPECT_EQ(st.SectionTrainLength[e.section], e.length);
        EXPECT_EQ(st.SectionTrainSpeed[e.section], e.speed);
      }
      EXPECT_EQ(st.NoticeMode, 0);
    } else {
      // The new line stands where the plan first differs from before: after
      // every line starting at or before the key, before the first later one.
      int at = 0;
      // An insertion moves the later lines down by one, so many numbers can differ. The loop ends
      // at the first difference, which is the inserted line itself.
      for (int i = 1; i <= kPlanLineCount && at == 0; ++i) {
        if (st.PlanTrainNumber[i] != numbers[i]) at = i;
      }
      ASSERT_GT(at, 0);
      EXPECT_EQ(st.PlanTrainNumber[at], e.number);
      for (int i = 1; i < at; ++i) EXPECT_LE(st.PlanStartTime[i], e.key) << "line " << i;
      EXPECT_GT(st.PlanStartTime[at + 1], e.key);
      EXPECT_EQ(st.NoticeMode, kNoticePlanChange);
      // The notice names the number put in the plan, so it says 84650 for the call whose text says
      // 84649.
      EXPECT_EQ(st.NoticeText, std::string(kPlanChangedBy) + std::to_string(e.number));
    }
  }
  for (int l = 1; l <= kCommLineCount; ++l) {
    EXPECT_EQ(st.CommLines[l], script[16 - l].text) << "line " << l;
    EXPECT_EQ(st.CommUnconfirmed[l], 1);
  }

  // The end entry: the lines stay, and a call falling due later is never
  // announced.
  DeliverNext(t);
  // Reaching the end changes only the index; no blank line is put above the last call.
  EXPECT_EQ(st.CommIndex, -1);
  EXPECT_EQ(st.CommLines[1], script[15].text);
  ConfirmCalls(*t.sim);
  Show(t, 1);
  t.io->Forget();
  // One millisecond past due is enough to reach state 1. On tab 1 that state would normally ring
  // at the next step, but with CommIndex at -1 it stays there.
  st.CommDue = t.io->Clock() - 1;
  CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 1);
  for (int i = 0; i < 10; ++i) CommunicationsStep(*t.sim);
  EXPECT_EQ(st.CommState, 1);
  EXPECT_TRUE(t.io->tones.empty());
}

TEST(CommunicationsStep, TheFirstExtraTrainGoesBeforeTheFirstLineAfterItsKey) {
  RecordingSim t;
  Station& st = t.st();
  int later = 0;
  // Finds the place before the delivery: the first line starting later than 1511, which the extra
  // train must take over.
  for (int i = 1; i <= kPlanLineCount && later == 0; ++i) {
    if (st.PlanStartTime[i] > 1511) later = i;
  }
  ASSERT_GT(later, 1);
  const int movedNumber = st.PlanTrainNumber[later];
  // One entry counts as delivered, so the next one is the second of the script, train 84509.
  st.CommIndex = 1;
  DeliverNext(t);
  EXPECT_EQ(st.PlanTrainNumber[later], 84509);
  EXPECT_EQ(st.PlanAction[later], 4);
  EXPECT_EQ(st.PlanTime[later], 1512);
  EXPECT_EQ(st.PlanStartTime[later], 1511);
  EXPECT_EQ(st.PlanFrom[later], 7);
  EXPECT_EQ(st.PlanTo[later], 20);
  EXPECT_EQ(st.PlanSpeed[later], 140);
  // Extra trains differ from timetable lines, whose labels have 11 characters and whose lengths
  // are above 0: this label has 16 characters and the length is 0.
  EXPECT_EQ(st.PlanComposition[later], "1x ICM III Extra");
  EXPECT_EQ(st.PlanTrainLength[later], 0);
  EXPECT_EQ(st.PlanDelay[later], 0);
  EXPECT_EQ(st.PlanTrainEntered[later], 0);
  EXPECT_EQ(st.PlanTrainNumber[later + 1], movedNumber);
  EXPECT_EQ(st.NoticeMode, kNoticePlanChange);
  EXPECT_EQ(st.NoticeText, "Verkeersleider heeft procesplan aangepast voor trein 84509");
}

TEST(CommunicationsStep, AnExtraTrainWithNoLaterLineIsOnlyListed) {
  RecordingSim t;
  Station& st = t.st();
  // Pulls later start times back to 1511. A start equal to the key is not later, so no line is
  // left to insert before; the call is still listed and the index still advances.
  for (int i = 1; i <= kPlanLineCount; ++i) {
    if (st.PlanStartTime[i] > 1511) st.PlanStartTime[i] = 1511;
  }
  const auto numbers = st.PlanTrainNumber;
  st.CommIndex = 1;
  DeliverNext(t);
  EXPECT_EQ(st.CommLines[1], "VERKEERSLEIDER: Extra trein 84509 van Utrecht voor trein 2052 (voor)!");
  EXPECT_EQ(st.CommIndex, 2);
  for (int i = 1; i <= kPlanLineCount; ++i) EXPECT_EQ(st.PlanTrainNumber[i], numbers[i]) << "line " << i;
  EXPECT_EQ(st.NoticeMode, 0);
}

TEST(CommunicationsStep, ARadioCallIntoAnOccupiedSectionAddsToIt) {
  RecordingSim t;
  Station& st = t.st();
  constexpr int kDepot = 24;
  // A section counts its trains but keeps a single number, so the count rises to 2 while 800001
  // replaces 4711 in the table and on the track label.
  st.SectionOccupancy[kDepot] = 1;
  st.SectionTrainNumber[kDepot] = 4711;
  DeliverNext(t);
  EXPECT_EQ(st.SectionOccupancy[kDepot], 2);
  EXPECT_EQ(st.SectionTrainNumber[kDepot], 800001);
  EXPECT_EQ(testing::ReadSigns(t.screen(), st.SectionLabelX[kDepot], st.SectionLabelY[kDepot], ColourWhite, 6),
            "800001");
}

TEST(DrawCommunicationsTab, CallsIncidentLinesAndTheButton) {
  struct Case {
    int state;
    const char* line1;
    const char* line2;
    int background;
  };
  // The background follows IncidentState at the moment of drawing: 0 and 2 give the panel grey, -1
  // and 4 give red.
  const Case cases[] = {
      {0, "", "", ColourGrey},
      {2, "TELERAIL ALARM: een", "  en twee", ColourGrey},
      {-1, "Spoor 7 is weer veilig", "", ColourRed},
      {4, "TELERAIL ALARM: drie", "vier", ColourRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "incident state " << c.state);
    RecordingSim t;
    Station& st = t.st();
    st.CommLines[1] = "nieuw";
    st.CommUnconfirmed[1] = 1;
    st.CommLines[2] = "gezien";
    st.IncidentState = c.state;
    st.IncidentLine1 = c.line1;
    st.IncidentLine2 = c.line2;
    Show(t, kCommunicationsTab);
    const Screen& screen = t.screen();
    EXPECT_TRUE(ShowsTextAt(screen, 36, 2, ColourYellow, ColourGrey, Padded("nieuw")));
    EXPECT_TRUE(ShowsTextAt(screen, 37, 2, ColourWhite, ColourGrey, Padded("gezien")));
    // Cells are 8 pixels wide and high and count from 1, so row 38 starts at pixel 8 * 37 = 296
    // and row 46 ends at 8 * 46 - 1 = 367.
    EXPECT_TRUE(AllColour(screen, 8, 8 * 37, 8 * 74 - 1, 8 * 46 - 1, ColourGrey)) << "rows 38 to 46 blank";
    if (c.line1[0] == '\0') {
      EXPECT_TRUE(AllColour(screen, 1, 380, 638, 447, ColourGrey));
    } else {
      EXPECT_TRUE(ShowsTextAt(screen, 50, 2, ColourWhite, c.background, c.line1));
      EXPECT_TRUE(ShowsTextAt(screen, 52, 2, ColourWhite, c.background, c.line2));
      // These two opposite corners show that the background fills the whole incident panel and not
      // only the cells behind the text.
      EXPECT_EQ(screen.Pixel(1, 380), c.background);
      EXPECT_EQ(screen.Pixel(638, 478), c.background);
    }
    EXPECT_TRUE(testing::ShowsText(screen, 255, 462, ColourWhite, ColourGrey, "   BEVESTIGEN   "));
  }
}

}  // namespace
}  // namespace zolmer
