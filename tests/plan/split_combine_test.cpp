/*
 * Checks splitting and combining trains on a selected section: the number of parts, the notice
 * text and kind, and the end of the selection. Serve sets up a selection and one button press and
 * then calls SplitTrain and CombineTrains in that order, while ExpectSelectionEnded checks what
 * should hold after a success and a refusal alike. The last two tests set the state by hand,
 * because they need no selection, no press or both presses at once.
 */
#include "plan/split_combine.h"

#include <gtest/gtest.h>

#include <string>

#include "display/describer.h"
#include "display/message_line.h"
#include "display/palette.h"
#include "plan/process_plan.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

enum class Press { Split, Combine };

// Selects the section with the frame a route's first click gives it, then
// presses the button and serves it as the plan tab does.
void Serve(TestSim& t, int s, Press button) {
  Station& st = t.st();
  st.FirstSection = s;
  st.WindowFrameColour = ColourGreen;
  // Draws the label with the green frame on the screen, so that the later check for a grey pixel
  // proves that the frame was redrawn and not merely that the variable was reset.
  DrawTrainNumber(*t.sim, s);
  st.PromptText = "Rijweg van spoor " + st.SectionName[s];
  st.PromptKind = 1;
  // Cleared so that the notice found afterwards must come from this press and not from the
  // previous step.
  st.NoticeMode = 0;
  st.NoticeText.clear();
  st.ButtonPressed[button == Press::Split ? kSplitButton : kCombineButton] = 1;
  // Both handlers run whichever button is pressed, so each case also checks that the one without a
  // press leaves the outcome alone.
  SplitTrain(*t.sim);
  CombineTrains(*t.sim);
  // The flags are put back here, so a following Serve on the same simulation starts with just its
  // own button pressed.
  st.ButtonPressed[kSplitButton] = 0;
  st.ButtonPressed[kCombineButton] = 0;
}

// The selection is over after every outcome: normal frame, empty prompt line.
void ExpectSelectionEnded(TestSim& t, int s) {
  const Station& st = t.st();
  EXPECT_EQ(st.FirstSection, 0);
  EXPECT_EQ(st.WindowFrameColour, ColourGrey);
  // Two pixels left of and above the label's position lies its frame, which must be grey on the
  // screen as well as in WindowFrameColour.
  EXPECT_EQ(t.io->screen.Pixel(st.SectionLabelX[s] - 2, st.SectionLabelY[s] - 2), ColourGrey);
  EXPECT_EQ(t.io->screen.Pixel(200, 222), ColourGrey) << "prompt line";
}

TEST(SplitCombine, ATrainOfThreeInTrackFour) {
  struct Step {
    Press button;
    int occupancy, mode;
    const char* notice;
  };
  // The steps share one simulation, and each starts from the occupancy the step before left. From
  // 3 the number goes 4, 3, 2, 1, then stays 1 because a single part has nothing to combine with,
  // and finally becomes 2.
  const Step steps[] = {
      {Press::Split, 4, kNoticePlanChange, "Op spoor 4 is trein 6255 gesplitst. Er staan nu 4 delen."},
      {Press::Combine, 3, kNoticePlanChange, "Op spoor 4 is trein 6255 gecombineerd. Er staan nu 3 delen."},
      {Press::Combine, 2, kNoticePlanChange, "Op spoor 4 is trein 6255 gecombineerd. Er staan nu 2 delen."},
      {Press::Combine, 1, kNoticePlanChange, "Op spoor 4 is trein 6255 gecombineerd. Er staan nu 1 delen."},
      {Press::Combine, 1, kNoticeWarning, "Op spoor 4 staat alleen trein 6255!"},
      {Press::Split, 2, kNoticePlanChange, "Op spoor 4 is trein 6255 gesplitst. Er staan nu 2 delen."},
  };
  // The index of the section and the name in the notices differ: section 36 is shown as "spoor 4".
  constexpr int kTrackFour = 36;
  TestSim t;
  Station& st = t.st();
  ASSERT_EQ(st.SectionTrainNumber[kTrackFour], 6255);
  st.SectionOccupancy[kTrackFour] = 3;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.notice);
    Serve(t, kTrackFour, step.button);
    EXPECT_EQ(st.SectionOccupancy[kTrackFour], step.occupancy);
    EXPECT_EQ(st.SectionTrainNumber[kTrackFour], 6255);
    EXPECT_EQ(st.NoticeMode, step.mode);
    EXPECT_EQ(st.NoticeText, step.notice);
    ExpectSelectionEnded(t, kTrackFour);
  }
}

TEST(SplitCombine, RefusedOutsideTheStationTracksAndWithoutATrain) {
  struct Case {
    int section, occupancy;
    Press button;
    const char* notice;
  };
  // Sections 10, 43 and 45 lie just outside the range 11 to 42 and are refused even with a train
  // present. Sections 11 and 42 lie within it but are empty, so they get the notice about the
  // missing train instead.
  const Case cases[] = {
      {10, 2, Press::Split, "Op dit spoor kunt U niet splitsen!"},
      {10, 2, Press::Combine, "Op dit spoor kunt U niet combineren!"},
      {43, 2, Press::Split, "Op dit spoor kunt U niet splitsen!"},
      {45, 1, Press::Split, "Op dit spoor kunt U niet splitsen!"},
      {45, 3, Press::Combine, "Op dit spoor kunt U niet combineren!"},
      {11, 0, Press::Split, "Op spoor 53 staat geen trein!"},
      {42, 0, Press::Combine, "Op spoor 12 staat geen trein!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    TestSim t;
    Station& st = t.st();
    st.SectionOccupancy[c.section] = c.occupancy;
    // Keeps the number in step with the occupancy: an empty section has train number 0.
    st.SectionTrainNumber[c.section] = c.occupancy > 0 ? 4711 : 0;
    Serve(t, c.section, c.button);
    EXPECT_EQ(st.SectionOccupancy[c.section], c.occupancy);
    EXPECT_EQ(st.NoticeMode, kNoticeWarning);
    EXPECT_EQ(st.NoticeText, c.notice);
    ExpectSelectionEnded(t, c.section);
  }
}

TEST(SplitCombine, TheFirstAndLastStationTracksAllowBoth) {
  // These are the two ends of the allowed range, so a limit that is off by one on either side
  // fails here.
  for (const int s : {11, 42}) {
    SCOPED_TRACE(s);
    TestSim t;
    Station& st = t.st();
    st.SectionOccupancy[s] = 1;
    st.SectionTrainNumber[s] = 4711;
    Serve(t, s, Press::Split);
    EXPECT_EQ(st.SectionOccupancy[s], 2);
    // Combining needs at least two parts, and the split just before supplies the second.
    Serve(t, s, Press::Combine);
    EXPECT_EQ(st.SectionOccupancy[s], 1);
    EXPECT_EQ(st.NoticeMode, kNoticePlanChange);
  }
}

TEST(SplitCombine, NothingWithoutASelectionOrWithoutThePress) {
  TestSim t;
  Station& st = t.st();
  constexpr int kTrackFour = 36;
  st.ButtonPressed[kSplitButton] = 1;
  st.ButtonPressed[kCombineButton] = 1;
  // A marker text: if either handler ended a selection that does not exist, the prompt would be
  // emptied.
  st.PromptText = "kept";
  SplitTrain(*t.sim);
  CombineTrains(*t.sim);
  EXPECT_EQ(st.NoticeMode, 0);
  EXPECT_EQ(st.PromptText, "kept");

  st.ButtonPressed[kSplitButton] = 0;
  st.ButtonPressed[kCombineButton] = 0;
  // The other half: now there is a selection but no press, and the selection must survive.
  st.FirstSection = kTrackFour;
  SplitTrain(*t.sim);
  CombineTrains(*t.sim);
  EXPECT_EQ(st.NoticeMode, 0);
  EXPECT_EQ(st.FirstSection, kTrackFour);
  EXPECT_EQ(st.SectionOccupancy[kTrackFour], 1);
}

// Both pressed at once: the split is served and ends the selection, so the
// combine that follows finds none.
TEST(SplitCombine, SplitIsServedFirst) {
  TestSim t;
  Station& st = t.st();
  constexpr int kTrackFour = 36;
  st.FirstSection = kTrackFour;
  st.ButtonPressed[kSplitButton] = 1;
  st.ButtonPressed[kCombineButton] = 1;
  SplitTrain(*t.sim);
  CombineTrains(*t.sim);
  // One part became two. Had the combine been served as well, the count would be back at 1 and the
  // notice would speak of combining.
  EXPECT_EQ(st.SectionOccupancy[kTrackFour], 2);
  EXPECT_EQ(st.NoticeText, "Op spoor 4 is trein 6255 gesplitst. Er staan nu 2 delen.");
}

}  // namespace
}  // namespace zolmer
