/*
 * Raises or lowers SectionOccupancy of the selected section by one when the split or combine
 * button is pressed, and tells the operator the outcome in a notice. Both operations refuse a
 * section outside the station tracks or without a train, and both end the selection even after a
 * refusal. Because SplitTrain clears FirstSection, a CombineTrains call that follows it finds
 * nothing selected and returns.
 */
#include "plan/split_combine.h"

#include <string>
#include <string_view>

#include "display/describer.h"
#include "display/palette.h"
#include "display/prompt_line.h"
#include "model/reporting.h"
#include "plan/process_plan.h"

namespace zolmer {
namespace {

constexpr std::string_view kNoSplitHere = "Op dit spoor kunt U niet splitsen!";
constexpr std::string_view kNoCombineHere = "Op dit spoor kunt U niet combineren!";

bool StationTrack(int s) {
  return s >= kFirstStationTrack && s <= kLastStationTrack;
}

std::string OnTrack(const Station& st, int s) {
  return "Op spoor " + st.SectionName[s];
}

std::string NoTrain(const Station& st, int s) {
  return OnTrack(st, s) + " staat geen trein!";
}

// "Op spoor 7 is trein 2052 gesplitst. Er staan nu 2 delen."
std::string PartsNotice(const Station& st, int s, std::string_view done) {
  return OnTrack(st, s) + " is trein " + std::to_string(st.SectionTrainNumber[s]) + " " + std::string(done) +
         ". Er staan nu " + std::to_string(st.SectionOccupancy[s]) + " delen.";
}

// Whatever the outcome, the section loses its selection frame and the
// prompt line is cleared.
void EndSelection(Sim& sim, int s) {
  Station& st = sim.st;
  DrawFramed(sim, s, ColourGrey);
  st.FirstSection = 0;
  ClearPrompt(sim);
}

}  // namespace

void SplitTrain(Sim& sim) {
  Station& st = sim.st;
  const int s = st.FirstSection;
  // Without a press the selection is left alone, so it stays available for the other button.
  if (st.ButtonPressed[kSplitButton] == 0 || s <= 0) return;
  if (!StationTrack(s)) {
    PostNotice(sim, kNoticeWarning, kNoSplitHere);
  } else if (st.SectionOccupancy[s] == 0) {
    PostNotice(sim, kNoticeWarning, NoTrain(st, s));
  } else {
    // The count changes before the notice is built, because PartsNotice reads the new value: an
    // undivided train goes from 1 to 2 and is reported as 2 parts.
    st.SectionOccupancy[s] += 1;
    PostNotice(sim, kNoticePlanChange, PartsNotice(st, s, "gesplitst"));
  }
  EndSelection(sim, s);
}

void CombineTrains(Sim& sim) {
  Station& st = sim.st;
  const int s = st.FirstSection;
  if (st.ButtonPressed[kCombineButton] == 0 || s <= 0) return;
  if (!StationTrack(s)) {
    PostNotice(sim, kNoticeWarning, kNoCombineHere);
  } else if (st.SectionOccupancy[s] == 0) {
    PostNotice(sim, kNoticeWarning, NoTrain(st, s));
  } else if (st.SectionOccupancy[s] == 1) {
    PostNotice(sim, kNoticeWarning,
               OnTrack(st, s) + " staat alleen trein " + std::to_string(st.SectionTrainNumber[s]) + "!");
  } else {
    // A count of 1 was turned away above, so combining cannot bring an occupied section to 0,
    // which would read as no train.
    st.SectionOccupancy[s] -= 1;
    PostNotice(sim, kNoticePlanChange, PartsNotice(st, s, "gecombineerd"));
  }
  EndSelection(sim, s);
}

}  // namespace zolmer
