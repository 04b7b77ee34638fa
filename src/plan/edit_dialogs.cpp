/*
 * Runs the entry dialogs in the lower right of the screen, which change a plan line or the train
 * number shown in a section. A dialog is spread over many calls: an opening function draws the box
 * and sets a state field in Station, and later digits or clicks gather there. The sixth digit
 * completes a number and a second, different section completes a route. That last input is checked
 * and then stored or refused with a posted text, after which the state is reset for the next
 * dialog.
 */
#include "plan/edit_dialogs.h"

#include <string>

#include "display/describer.h"
#include "display/palette.h"
#include "display/print.h"
#include "display/prompt_line.h"
#include "interlocking/route_tables.h"
#include "model/reporting.h"
#include "model/sim_events.h"
#include "plan/process_plan.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

constexpr int kDialogColumn = 62;

void Fill(Sim& sim, int colour, int x1, int y1, int x2, int y2) {
  sim.io.screen.SetColour(colour, colour);
  sim.io.screen.FilledBox(x1, y1, x2, y2);
}

void OpenBox(Sim& sim) {
  // The fill stays one pixel inside the frame drawn below, so the two do not overlap.
  Fill(sim, ColourBlack, 485, 425, 638, 478);
  sim.io.screen.SetColour(ColourWhite, ColourBlack);
  sim.io.screen.Box(484, 424, 639, 479);
}

void CloseBox(Sim& sim) {
  Fill(sim, ColourDark, 485, 424, 638, 478);
}

void PrintLine(Sim& sim, int row, const std::string& text) {
  PrintAt(sim, row, kDialogColumn, ColourWhite, ColourBlack, text);
}

// The prompt mark goes right behind what was printed last.
void PromptMark(Sim& sim) {
  sim.io.screen.SetColour(ColourWhiteBlink, ColourBlack);
  sim.io.Print("?");
}

constexpr std::string_view kZeroNumber = "FOUT: Het nummer 000000 is niet toegestaan!";

std::string SameNumber(const Station& st, int s) {
  return "Nieuwe treinnummer op spoor " + st.SectionName[s] + " was gelijk aan het oude nummer.";
}

std::string AlreadyThere(const Station& st, const std::string& number, int s) {
  return "Trein " + number + " staat al op spoor " + st.SectionName[s] + ". Treinnummer NIET gewijzigd!";
}

std::string NumberChanged(const Station& st, int s, const std::string& old, const std::string& now) {
  return "Op spoor " + st.SectionName[s] + " is treinnummer " + old + " gewijzigd in " + now;
}

bool IsStarNumber(const std::string& six) {
  // Only the first of the six places counts: 900000 to 999999 qualify, while 099999 does not.
  return !six.empty() && six[0] == '9';
}

// The first section other than `except` that shows train n; 0 for none.
int SectionWithNumber(const Station& st, int n, int except) {
  // Sections count from 1, which leaves 0 free to mean none; with 0 as the exception no section is
  // skipped.
  for (int s = 1; s <= kSectionCount; ++s) {
    if (s != except && st.SectionTrainNumber[s] == n) return s;
  }
  return 0;
}

// The line as it stands after an edit, with the train number it had before.
void TellEdited(Sim& sim, int line, int oldTrain) {
  SimEvent event = PlanLineEvent(sim.st, SimEventKind::PlanEdited, line);
  event.value = oldTrain;
  Tell(sim, event);
}

// Stores a route that the caller has already checked. The event is built from the stored line, so
// both ends must be written before it is told; the train number does not change here and is passed
// as its own old value.
void ChangeRoute(Sim& sim, int line, int from, int to) {
  sim.st.PlanFrom[line] = from;
  sim.st.PlanTo[line] = to;
  TellEdited(sim, line, sim.st.PlanTrainNumber[line]);
  DrawPlanTab(sim);
}

void FinishNumberChange(Sim& sim) {
  Station& st = sim.st;
  // The frame is redrawn while NumberChangeSection still names the section; clearing the field
  // first would lose which one to restore.
  DrawFramed(sim, st.NumberChangeSection, ColourGrey);
  st.TypedSectionNumber.clear();
  st.OldNumberText.clear();
  st.NumberChangeSection = 0;
  st.NumberChangeState = 0;
  Fill(sim, ColourDark, 485, 261, 638, 478);
  ShowTab(sim);
}

}  // namespace

std::string SixDigits(int n) {
  // The remainder drops the places above six, so 4711 becomes 004711 and 1234567 becomes 234567.
  std::string text = std::to_string(n % 1000000);
  return std::string(6 - text.size(), '0') + text;
}

void OpenEditDialog(Sim& sim) {
  Station& st = sim.st;
  const int line = st.EditedPlanLine;
  switch (st.EditDialogRequest) {
    case kChangeNumberButton:
      OpenBox(sim);
      PrintLine(sim, 55, "Wijzig treinnummer");
      PrintLine(sim, 56, "oud  : " + SixDigits(st.PlanTrainNumber[line]));
      PrintLine(sim, 57, "nieuw: ");
      PromptMark(sim);
      // From here on the digits go to TypePlanNumber, which clears this flag after the sixth.
      st.PlanNumberEntry = 1;
      break;
    case kChangeRouteButton:
      st.RouteEditState = 1;
      OpenBox(sim);
      PrintLine(sim, 55, "Wijzig rijweg");
      PrintLine(sim, 56, "oud  : " + st.SectionName[st.PlanFrom[line]] + " naar " + st.SectionName[st.PlanTo[line]]);
      PrintLine(sim, 57, "Klik twee vakken!");
      // RouteEditClick accepts sections in state 2 only, so clicks count once the old route and
      // the prompt are on the screen.
      st.RouteEditState = 2;
      break;
    case kChangeActionButton:
      // Actions 0 to 3 step round in a ring, so 3 goes back to 0. A line with action 4 or higher
      // is left alone and a warning is posted instead.
      if (st.PlanAction[line] < 4) {
        st.PlanAction[line] = (st.PlanAction[line] + 1) % 4;
        TellEdited(sim, line, st.PlanTrainNumber[line]);
      } else {
        PostNotice(sim, kNoticeWarning, "Deze trein is nog niet op het sporenplan zichtbaar!");
      }
      break;
    default:
      break;
  }
  ShowTab(sim);
}

void TypePlanNumber(Sim& sim, char digit) {
  Station& st = sim.st;
  st.TypedNumber += digit;
  PrintLine(sim, 57, "nieuw: " + st.TypedNumber);
  PromptMark(sim);
  // Up to the fifth digit nothing is judged or stored; the digits wait in TypedNumber between
  // calls.
  if (st.TypedNumber.size() < 6) return;
  if (IsStarNumber(st.TypedNumber)) {
    PostNotice(sim, kNoticeWarning, "FOUT: Dit is een sternummer!!! Nummer niet gewijzigd!");
  } else if (std::stoi(st.TypedNumber) == 0) {
    PostNotice(sim, kNoticeWarning, kZeroNumber);
  } else {
    // The old number is saved before it is overwritten, because the event reports it beside the
    // edited line.
    const int oldTrain = st.PlanTrainNumber[st.EditedPlanLine];
    st.PlanTrainNumber[st.EditedPlanLine] = std::stoi(st.TypedNumber);
    TellEdited(sim, st.EditedPlanLine, oldTrain);
  }
  st.PlanNumberEntry = 0;
  ShowTab(sim);
  CloseBox(sim);
  // Without this the next dialog would begin with six digits already in place and would be
  // complete at its first key.
  st.TypedNumber.clear();
}

void RouteEditClick(Sim& sim, int s) {
  Station& st = sim.st;
  if (st.RouteEditState != 2) return;
  if (st.RouteEditFrom == 0) {
    // The prompt of 17 characters is blanked first, since a short section name would leave its
    // tail standing.
    PrintLine(sim, 57, std::string(18, ' '));
    PrintLine(sim, 57, "Nieuw " + st.SectionName[s]);
    st.RouteEditFrom = s;
    DrawFramed(sim, s, ColourWhiteBlink);
    return;
  }
  // A second click on the same section is ignored and the dialog goes on waiting for another one.
  if (s == st.RouteEditFrom) return;
  st.RouteEditTo = s;
  DrawFramed(sim, s, ColourWhiteBlink);

  const int from = st.RouteEditFrom;
  const int to = st.RouteEditTo;
  const int line = st.EditedPlanLine;
  const std::string pair = " van spoor " + st.SectionName[from] + " naar spoor " + st.SectionName[to];
  // A route row decides first: its direction must be allowed, otherwise the change is refused.
  // Without a row the pair can still be accepted when a train path joins the two sections.
  if (const RouteRow* row = FindRoute(from, to); row != nullptr) {
    if (RouteDirectionAllowed(*row, from, to)) {
      ChangeRoute(sim, line, from, to);
    } else {
      PostMessage(sim, kMessageError, "Rijweg" + pair + " kan maar in één richting.");
    }
  } else {
    PostMessage(sim, kMessageError, "Rijweg" + pair + " bestaat niet!");
    if (FindTrainPath(from, to) != nullptr) {
      // A posted message is shown in a later pass only, so clearing its kind and text here
      // withdraws the one posted just above.
      st.MessageKind = kMessageNone;
      st.MessageText.clear();
      ChangeRoute(sim, line, from, to);
    } else {
      PostMessage(sim, kMessageError, "Route" + pair + " bestaat niet!");
    }
  }
  // Accepted and refused pairs both end here: frames, choice and box are reset, and a new attempt
  // starts from the dialog button.
  DrawFramed(sim, from, ColourGrey);
  DrawFramed(sim, to, ColourGrey);
  st.RouteEditFrom = 0;
  st.RouteEditTo = 0;
  st.RouteEditState = 0;
  ClearPrompt(sim);
  CloseBox(sim);
}

// Works on the section in FirstSection and ends in one of three ways: an unoccupied section is
// deselected, an active plan line hands over its number at once, and otherwise a dialog opens for
// typing a number.
void StartNumberChange(Sim& sim) {
  Station& st = sim.st;
  const int s = st.FirstSection;
  if (s <= 0) return;
  if (st.SectionOccupancy[s] == 0) {
    DrawFramed(sim, s, ColourGrey);
    st.FirstSection = 0;
    ClearPrompt(sim);
    st.NumberChangeState = 0;
    ShowTab(sim);
    return;
  }
  if (st.ActivePlanLine > 0) {
    const int line = st.ActivePlanLine;
    const int number = st.PlanTrainNumber[line];
    const int elsewhere = SectionWithNumber(st, number, 0);
    if (elsewhere != 0 && elsewhere != s) {
      PostNotice(sim, kNoticeWarning, AlreadyThere(st, std::to_string(number), elsewhere));
    } else {
      if (st.SectionTrainNumber[s] != number) {
        PostNotice(sim, kNoticePlanChange,
                   NumberChanged(st, s, std::to_string(st.SectionTrainNumber[s]), std::to_string(number)));
      } else {
        PostNotice(sim, kNoticePlanChange, SameNumber(st, s));
      }
      // This also runs when the number was already the same, so speed and length are still taken
      // over from the plan line.
      st.SectionTrainNumber[s] = number;
      st.SectionTrainSpeed[s] = st.PlanSpeed[line];
      st.SectionTrainLength[s] = st.PlanTrainLength[line];
    }
    ClearPrompt(sim);
    DrawFramed(sim, s, ColourGrey);
    st.FirstSection = 0;
    st.ActivePlanLine = 0;
    st.OldNumberText.clear();
    st.NumberChangeSection = 0;
    st.NumberChangeState = 0;
    Fill(sim, ColourDark, 485, 261, 638, 478);
    ShowTab(sim);
    return;
  }
  st.NumberChangeSection = s;
  DrawFramed(sim, s, ColourGreenBlink);
  ClearPrompt(sim);
  st.FirstSection = 0;
  Fill(sim, ColourBlack, 485, 400, 638, 479);
  sim.io.screen.SetColour(ColourWhite, ColourBlack);
  sim.io.screen.Box(484, 399, 639, 479);
  // Kept as six-place text so that it can be compared directly with what is typed: train 4711 is
  // held as 004711.
  st.OldNumberText = SixDigits(st.SectionTrainNumber[s]);
  PrintLine(sim, 52, "oud  : " + st.OldNumberText);
  PrintLine(sim, 53, "nieuw: ");
  PromptMark(sim);
  st.NumberChangeState = 2;
  ShowTab(sim);
}

void TypeSectionNumber(Sim& sim, char digit) {
  Station& st = sim.st;
  if (st.NumberChangeState != 2) return;
  st.TypedSectionNumber += digit;
  PrintLine(sim, 53, "nieuw: " + st.TypedSectionNumber);
  PromptMark(sim);
  if (st.TypedSectionNumber.size() < 6) return;
  const int s = st.NumberChangeSection;
  const int typed = std::stoi(st.TypedSectionNumber);
  int elsewhere = 0;
  for (int k = 1; k <= kSectionCount && elsewhere == 0; ++k) {
    // Sections showing 0 are passed over, so typing 000000 is not reported as a train standing in
    // the first section without a number.
    if (k != s && st.SectionTrainNumber[k] != 0 && st.SectionTrainNumber[k] == typed) elsewhere = k;
  }
  // The first test that fits gives the notice. A number starting with 9 that already stands in
  // another section is therefore reported as standing there, not as a star number.
  if (st.TypedSectionNumber == st.OldNumberText) {
    PostNotice(sim, kNoticePlanChange, SameNumber(st, s));
  } else if (elsewhere != 0) {
    PostNotice(sim, kNoticeWarning, AlreadyThere(st, st.TypedSectionNumber, elsewhere));
  } else if (IsStarNumber(st.TypedSectionNumber)) {
    PostNotice(sim, kNoticeWarning,
               "FOUT: Dit is een sternummer!!! Nummer op spoor " + st.SectionName[s] + " niet gewijzigd.");
  } else if (typed == 0) {
    PostNotice(sim, kNoticeWarning, kZeroNumber);
  } else {
    // Only the number changes; the section keeps its speed and length, unlike a number taken from
    // a plan line.
    st.SectionTrainNumber[s] = typed;
    PostNotice(sim, kNoticePlanChange, NumberChanged(st, s, st.OldNumberText, st.TypedSectionNumber));
  }
  FinishNumberChange(sim);
}

}  // namespace zolmer
