#include "plan/incident.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/palette.h"
#include "model/event_log.h"
#include "plan/communications.h"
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

const auto kAlarm = SixPairs(1000, 550, 2);

// One clock second of the incident at the given time of day.
void Second(RecordingSim& t, int simTime) {
  t.st().SimTime = simTime;
  t.io->AdvanceClock(1000);
  IncidentStep(*t.sim);
}

// The alarm given, on the plan tab.
void Alarm(RecordingSim& t) {
  t.st().ActiveTab = 1;
  ShowTab(*t.sim);
  Second(t, 1531);
  ASSERT_EQ(t.st().IncidentState, 2);
  t.io->Forget();
}

TEST(IncidentStep, TheAlarmComesAtTheFirstSecondAfterHalfPastWithTrackSevenFree) {
  struct Case {
    int simTime, occupancy, state;
  };
  const Case cases[] = {
      {1529, 0, 0}, {1530, 0, 0}, {1531, 0, 2}, {1531, 1, 0}, {1531, 3, 0}, {1559, 0, 2}, {1559, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.simTime << " with " << c.occupancy << " in track 7");
    RecordingSim t;
    t.st().SectionOccupancy[kTrack7] = c.occupancy;
    Second(t, c.simTime);
    EXPECT_EQ(t.st().IncidentState, c.state);
    EXPECT_EQ(t.io->tones.empty(), c.state == 0);
  }
}

TEST(IncidentStep, TheAlarmSwitchesToTheTabAndSounds) {
  RecordingSim t;
  Station& st = t.st();
  st.ActiveTab = 1;
  ShowTab(*t.sim);
  Second(t, 1531);
  EXPECT_EQ(st.IncidentState, 2);
  EXPECT_EQ(st.ActiveTab, kCommunicationsTab);
  EXPECT_EQ(st.LastShownTab, kCommunicationsTab);
  EXPECT_EQ(st.IncidentLine1, "TELERAIL ALARM: Perronwagen ligt in spoor 7. Spoor NIET berijdbaar!");
  EXPECT_EQ(st.IncidentLine2, "                Laat a.u.b. GEEN treinen meer toe tot nader order!");
  EXPECT_EQ(t.io->tones, kAlarm);
  // The label burns red while the alarm sounds and turns white after it.
  ASSERT_NE(t.io->atFirstTone, nullptr);
  EXPECT_EQ(LabelInk(*t.io->atFirstTone), ColourRedBlink);
  EXPECT_EQ(LabelInk(t.screen().Pixels()), ColourWhite);
  // Drawn as the alarm starts, before its state is set: on red.
  EXPECT_TRUE(ShowsTextAt(t.screen(), 50, 2, ColourWhite, ColourRed, st.IncidentLine1));
  EXPECT_TRUE(ShowsTextAt(t.screen(), 52, 2, ColourWhite, ColourRed, st.IncidentLine2));
  // Later redraws of the standing alarm are on the panel grey.
  ShowTab(*t.sim);
  EXPECT_TRUE(ShowsTextAt(t.screen(), 50, 2, ColourWhite, ColourGrey, st.IncidentLine1));
}

TEST(IncidentStep, ATrainInTrackSevenPostponesTheAlarmUntilItLeaves) {
  RecordingSim t;
  Station& st = t.st();
  st.SectionOccupancy[kTrack7] = 1;
  for (int minute = 1531; minute <= 1545; ++minute) Second(t, minute);
  EXPECT_EQ(st.IncidentState, 0);
  st.SectionOccupancy[kTrack7] = 0;
  Second(t, 1546);
  EXPECT_EQ(st.IncidentState, 2);
}

TEST(IncidentStep, AllClearAfterFourAndTheLinesClearedTwentySecondsLater) {
  RecordingSim t;
  Station& st = t.st();
  Alarm(t);
  st.ActiveTab = 1;
  Second(t, 1600);
  EXPECT_EQ(st.IncidentState, 2);
  EXPECT_EQ(st.ActiveTab, 1);

  Second(t, 1601);
  EXPECT_EQ(st.IncidentState, -1);
  EXPECT_EQ(st.ActiveTab, kCommunicationsTab);
  EXPECT_EQ(st.IncidentDue, t.io->Clock() + 20000);
  EXPECT_EQ(st.IncidentLine1, "Portofoonnet: Spoor 7 is weer veilig berijdbaar! Bedankt voor de medewerking!");
  EXPECT_EQ(st.IncidentLine2, "");
  EXPECT_TRUE(t.io->tones.empty());
  EXPECT_TRUE(ShowsTextAt(t.screen(), 50, 2, ColourWhite, ColourGrey, st.IncidentLine1));

  // A train in track 7 now is no violation.
  st.SectionOccupancy[kTrack7] = 1;
  t.io->AdvanceClock(st.IncidentDue - t.io->Clock());
  IncidentStep(*t.sim);
  EXPECT_EQ(st.IncidentState, -1);
  t.io->AdvanceClock(1);
  IncidentStep(*t.sim);
  EXPECT_EQ(st.IncidentState, -2);
  EXPECT_EQ(st.IncidentLine1, "");
  EXPECT_EQ(st.IncidentLine2, "");
  for (int minute = 1602; minute <= 1620; ++minute) Second(t, minute);
  EXPECT_EQ(st.IncidentState, -2);
  EXPECT_TRUE(t.io->tones.empty());
  EXPECT_FALSE(t.io->ExitRequested());
}

TEST(IncidentStep, TheAllClearOutranksATrainEnteringInTheSameSecond) {
  RecordingSim t;
  Station& st = t.st();
  Alarm(t);
  st.SectionOccupancy[kTrack7] = 1;
  Second(t, 1601);
  EXPECT_EQ(st.IncidentState, -1);
}

// Violation, dismissal 20 s later, the closing screen 10 s after that, and
// the end of the program with the log as it stood.
TEST(IncidentStep, ATrainInTrackSevenEndsTheProgram) {
  RecordingSim t;
  Station& st = t.st();
  Alarm(t);
  LogEvent(*t.sim, kLogTrain, "nummer 802056 ging van spoor 30 naar 7");
  st.SectionOccupancy[kTrack7] = 1;
  st.ActiveTab = 1;
  Second(t, 1545);
  EXPECT_EQ(st.IncidentState, 3);
  EXPECT_EQ(st.IncidentDue, t.io->Clock() + 20000);

  // Once violated, the all clear no longer saves the operator, nor does the
  // train leaving the track.
  st.SectionOccupancy[kTrack7] = 0;
  t.io->AdvanceClock(st.IncidentDue - t.io->Clock() - 1000);
  Second(t, 1601);
  EXPECT_EQ(st.IncidentState, 3);
  EXPECT_TRUE(t.io->tones.empty());

  t.io->AdvanceClock(1);
  IncidentStep(*t.sim);
  EXPECT_EQ(st.IncidentState, 4);
  EXPECT_EQ(st.ActiveTab, kCommunicationsTab);
  EXPECT_EQ(st.IncidentLine1, "TELERAIL ALARM: Er is een trein ingereden op de perronwagen in spoor 7!");
  EXPECT_EQ(st.IncidentLine2, "Hoe kon U nu een trein toelaten tot dat spoor! U bent ontslagen!!! ");
  EXPECT_EQ(t.io->tones, kAlarm);
  EXPECT_EQ(LabelInk(*t.io->atFirstTone), ColourRedBlink);
  EXPECT_EQ(LabelInk(t.screen().Pixels()), ColourRedBlink);
  EXPECT_TRUE(ShowsTextAt(t.screen(), 50, 2, ColourWhite, ColourRed, st.IncidentLine1));
  EXPECT_TRUE(ShowsTextAt(t.screen(), 52, 2, ColourWhite, ColourRed, st.IncidentLine2));
  EXPECT_EQ(st.IncidentDue, t.io->Clock() + 10000);

  t.io->AdvanceClock(10000);
  IncidentStep(*t.sim);
  EXPECT_FALSE(t.io->ExitRequested());
  t.io->AdvanceClock(1);
  IncidentStep(*t.sim);
  ASSERT_TRUE(t.io->ExitRequested());
  EXPECT_EQ(t.io->ExitCode(), 0);

  // The closing screen, held for 364 ticks: red with the one white line.
  ASSERT_EQ(t.io->waits.size(), 1U);
  EXPECT_EQ(t.io->waits[0], TicksToMillis(364));
  ASSERT_NE(t.io->atWait, nullptr);
  auto closing = std::make_unique<Screen>();
  closing->SetColour(ColourRed, ColourRed);
  closing->FilledBox(0, 0, 639, 479);
  closing->SetColour(ColourWhite, ColourRed);
  closing->Locate(30, 10);
  closing->Print("Uw loopbaan is met dit voorval ten einde.....");
  EXPECT_TRUE(closing->Pixels() == *t.io->atWait);
  // Then the screen is cleared.
  EXPECT_TRUE(AllColour(t.screen(), 0, 0, 639, 479, ColourBlack));

  // Every line written so far is in the file; there is no end line.
  const std::string log = t.Log();
  EXPECT_NE(log.find("TREIN  : nummer 802056 ging van spoor 30 naar 7\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Einde programma"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

}  // namespace
}  // namespace zolmer
