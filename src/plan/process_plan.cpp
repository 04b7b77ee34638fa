#include "plan/process_plan.h"

#include <cstdlib>
#include <string>

#include "display/describer.h"
#include "display/palette.h"
#include "display/print.h"
#include "display/prompt_line.h"
#include "display/tabs.h"
#include "model/reporting.h"
#include "model/shared_numbers.h"
#include "model/sim_events.h"
#include "plan/edit_dialogs.h"
#include "plan/plan_table.h"
#include "plan/show_tab.h"
#include "plan/split_combine.h"

namespace zolmer {
namespace {

constexpr int kRowColumn = 2;
constexpr int kActionColumn = 9;
constexpr int kScrollMarkColumn = 59;
constexpr int kLastTextRow = kPlanFirstTextRow + kPlanVisibleRows - 1;
constexpr int kBlankRowWidth = 59;

// One row's fields, taken from a plan line or from a completed slot.
struct RowFields {
  int number;
  int action;
  int time;
  int delay;
  int start;
  int from;
  int to;
  const std::string& composition;
};

RowFields PlanFields(const Station& st, int i) {
  return {st.PlanTrainNumber[i], st.PlanAction[i], st.PlanTime[i], st.PlanDelay[i],
          st.PlanStartTime[i],   st.PlanFrom[i],   st.PlanTo[i],   st.PlanComposition[i]};
}

RowFields CompletedFields(const Station& st, int s) {
  const Station::Completed& c = st.CompletedLines;
  return {c.PlanTrainNumber[s], c.PlanAction[s], c.PlanTime[s], c.PlanDelay[s],
          c.PlanStartTime[s],   c.PlanFrom[s],   c.PlanTo[s],   c.PlanComposition[s]};
}

char ActionLetter(int action) {
  switch (action) {
    case 0:
      return 'A';
    case 1:
      return 'V';
    case 2:
      return 'D';
    case 3:
      return 'R';
    case 4:
      return '*';
    default:
      return ' ';
  }
}

// Left-aligned, cut to the width or padded with blanks (counted in bytes: the
// names and compositions are plain ASCII).
void AppendField(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t used = text.size() < width ? text.size() : width;
  out.append(text.substr(0, used));
  out.append(width - used, ' ');
}

void AppendRightAligned(std::string& out, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out.append(digits);
}

// The hours are the first two signs and the minutes the last two of the hhmm
// number as written.
void AppendTime(std::string& out, int hhmm) {
  const std::string digits = std::to_string(hhmm);
  AppendField(out, digits, 2);
  out.push_back(':');
  AppendField(out, digits.size() > 2 ? std::string_view(digits).substr(digits.size() - 2) : digits, 2);
  out.push_back(' ');
}

std::string RowText(const Station& st, const RowFields& f) {
  std::string out;
  out.reserve(56);
  AppendRightAligned(out, f.number, 6);
  out.push_back(' ');
  out.push_back(ActionLetter(f.action));
  out.push_back(' ');
  AppendTime(out, f.time);
  out.append(DelayField(f.delay));
  AppendTime(out, f.start);
  AppendField(out, st.SectionName[f.from], 3);
  AppendField(out, st.SectionName[f.to], 3);
  out.append(4, ' ');
  AppendField(out, f.composition, 20);
  out.push_back(' ');
  return out;
}

void BlankRow(Sim& sim, int row) {
  static const std::string blank(kBlankRowWidth, ' ');
  PrintAt(sim, row, kRowColumn, ColourBlack, ColourBlack, blank);
}

struct RowColours {
  int text;
  int background;
};

// Overdue red, due yellow, later white; the other lines of the active line's
// train green, or blinking above it while overdue or due.
RowColours PlanRowColours(const Station& st, int i) {
  const int now = st.SimTime;
  const int start = st.PlanStartTime[i];
  const int active = st.ActivePlanLine;
  if (active > 0 && i == active) {
    if (start < now) return {ColourWhite, ColourRed};
    if (start == now) return {ColourYellow, ColourGrey};
    return {ColourWhite, ColourGrey};
  }
  if (active > 0 && st.PlanTrainNumber[i] == st.PlanTrainNumber[active]) {
    if (start < now) return {i < active ? ColourRedBlink : ColourGreen, ColourBlack};
    if (start == now) return {i < active ? ColourYellowBlink : ColourGreen, ColourBlack};
    return {ColourGreen, ColourBlack};
  }
  if (start < now) return {ColourRed, ColourBlack};
  if (start == now) return {ColourYellow, ColourBlack};
  return {ColourWhite, ColourBlack};
}

bool StandsIn(const Station& st, int number, int s) {
  return st.SectionTrainNumber[s] == number;
}

void DrawCompletedLines(Sim& sim) {
  Station& st = sim.st;
  const Station::Completed& done = st.CompletedLines;
  for (int s = 1; s <= kCompletedLineCount; ++s) {
    const int row = 40 - s;
    const int number = done.PlanTrainNumber[s];
    if (number == 0) {
      BlankRow(sim, row);
      continue;
    }
    const int background = s == st.ActiveCompletedSlot ? ColourGrey : ColourBlack;
    PrintAt(sim, row, kRowColumn, ColourGreen, background, RowText(st, CompletedFields(st, s)));
    // A completed departure keeps its train held until its time; any other
    // completed move releases a hold left in the section.
    const int from = done.PlanFrom[s];
    if (!StandsIn(st, number, from)) continue;
    if (done.PlanAction[s] == 1 && st.SectionDepartureTime[from] == 0) {
      st.SectionDepartureTime[from] = done.PlanTime[s];
    } else if (done.PlanAction[s] != 1 && st.SectionDepartureTime[from] > 0) {
      st.SectionDepartureTime[from] = 0;
    }
  }
}

// An arrival whose train has just been placed at the layout's edge.
bool FreshArrival(const Station& st, int i) {
  return st.PlanAction[i] == 0 && st.PlanTrainEntered[i] == 1;
}

void DrawPlanRow(Sim& sim, int i, int row) {
  Station& st = sim.st;
  const int number = st.PlanTrainNumber[i];
  if (number == 0) {
    BlankRow(sim, row);
    return;
  }
  const RowColours colours = PlanRowColours(st, i);
  const int from = st.PlanFrom[i];
  if (st.PlanAction[i] == 1 && StandsIn(st, number, from) && st.SectionDepartureTime[from] == 0) {
    st.SectionDepartureTime[from] = st.PlanTime[i];
  }
  if (st.SimTime > st.PlanTime[i] && !StandsIn(st, number, st.PlanTo[i])) {
    st.PlanDelay[i] = DelayMinutes(st.PlanTime[i], st.SimTime);
  }
  PrintAt(sim, row, kRowColumn, colours.text, colours.background, RowText(st, PlanFields(st, i)));
  if (FreshArrival(st, i)) PrintAt(sim, row, kActionColumn, ColourBlack, ColourYellowBlink, "A");
}

// Activating a fresh arrival only acknowledges it. Done before any row is
// drawn, so that the acknowledged line is not shown as the active one.
void AcknowledgeArrival(Station& st) {
  const int i = st.ActivePlanLine;
  if (i < st.PlanTopLine || i > st.PlanTopLine + kPlanVisibleRows - 1) return;
  if (st.PlanTrainNumber[i] == 0 || !FreshArrival(st, i)) return;
  st.PlanTrainEntered[i] = 0;
  st.ActivePlanLine = 0;
}

void DrawScrollMarks(Sim& sim) {
  const Station& st = sim.st;
  if (st.PlanTopLine > 1) {
    PrintAt(sim, kPlanFirstTextRow, kScrollMarkColumn, ColourYellowBlink, ColourBlack, "^^");
  } else {
    PrintAt(sim, kPlanFirstTextRow, kScrollMarkColumn, ColourWhite, ColourBlack, "  ");
  }
  PrintAt(sim, kLastTextRow, kScrollMarkColumn, st.PlanTopLine < kPlanTopLineLast ? ColourWhite : ColourRed,
          ColourBlack, "VV");
}

void CopyPlanLine(Station& st, int from, int to) {
#define ZOLMER_COPY_LINE(type, name) st.name[to] = st.name[from];
  ZOLMER_PLAN_FIELDS(ZOLMER_COPY_LINE)
#undef ZOLMER_COPY_LINE
}

bool Pressed(const Station& st, int button) {
  return st.ButtonPressed[button] != 0;
}

void ServeButtons(Sim& sim) {
  Station& st = sim.st;
  if (Pressed(st, kChangeLineButton) && st.ActivePlanLine > 0) {
    st.EditedPlanLine = st.ActivePlanLine;
    if (st.PlanTopLine <= st.ActivePlanLine && st.ActivePlanLine <= st.PlanTopLine + kPlanVisibleRows - 1) {
      st.PlanPage = 1;
      // Raised again by hand: the release would draw it over the other page.
      st.ButtonPressed[kChangeLineButton] = 0;
    } else {
      RefusalBeep(sim);
      PostMessage(sim, kMessageWarning, kLineNotVisible);
    }
  }
  // The dialog itself runs from the main loop; the last one tested wins.
  if (Pressed(st, kChangeActionButton)) st.EditDialogRequest = kChangeActionButton;
  if (Pressed(st, kChangeNumberButton)) st.EditDialogRequest = kChangeNumberButton;
  if (Pressed(st, kChangeRouteButton)) st.EditDialogRequest = kChangeRouteButton;

  if (Pressed(st, kCopyLineButton) && st.ActivePlanLine > 0) {
    const int source = st.ActivePlanLine;
    const int copy = source + 1;
    if (copy <= kPlanLineCount) {
      InsertPlanLine(st, copy);
      CopyPlanLine(st, source, copy);
      st.PlanAction[copy] = 3;
      st.PlanDelay[copy] = 0;
      Tell(sim, PlanLineEvent(st, SimEventKind::PlanCopied, copy));
    }
    st.ActivePlanLine = 0;
  }
  if (Pressed(st, kDeleteLineButton) && st.ActivePlanLine > 0) {
    const int line = st.ActivePlanLine;
    Tell(sim, PlanLineEvent(st, SimEventKind::PlanDeleted, line));
    st.PlanTrainNumber[st.ActivePlanLine] = 0;
    st.ActivePlanLine = 0;
  }
  if (Pressed(st, kChangeSectionNumberButton) && st.FirstSection != 0) {
    st.NumberChangeState = 1;
    StartNumberChange(sim);
  }
  SplitTrain(sim);
  CombineTrains(sim);
  if (Pressed(st, kBackButton)) {
    st.PlanPage = 0;
    st.ButtonPressed[kBackButton] = 0;
    CancelEditing(sim);
  }
}

void DrawButtonPanel(Sim& sim) {
  Station& st = sim.st;
  const int page = st.PlanPage == 0 ? 0 : 1;
  if (st.PlanPageDrawn != page) {
    sim.io.screen.SetColour(ColourDark, ColourDark);
    sim.io.screen.FilledBox(kPlanPanelX + 1, 261, 638, 478);
  }
  for (int i = 1; i <= kButtonCount; ++i) {
    const bool onPage0 = i <= kSplitButton;
    const bool onPage1 = i == 7 || i == 8 || i == 9 || (i >= 13 && i <= 17);
    if (page == 0 ? onPage0 : onPage1) DrawButton(sim, i);
  }
  st.PlanPageDrawn = page;
}

// A reference to entry `index` after entry p has been removed: the same
// entry, one place up, or none when it was the one removed.
void FollowRemoval(int& index, int p) {
  if (index == p) {
    index = 0;
  } else if (index > p) {
    --index;
  }
}

// Only entries followed by a filled one need to move; the emptied entries of
// the tail only need their other fields cleared, which is all their removal
// would do. The active and edited lines keep pointing at their own lines, not
// at whatever moves up into their places.
void RemoveEmptyLines(Station& st) {
  ClearEmptiedTail(st);
  int last = kPlanLineCount;
  while (last > 0 && st.PlanTrainNumber[last] == 0) --last;
  for (int i = last; i >= 1; --i) {
    if (st.PlanTrainNumber[i] != 0) continue;
    RemovePlanLine(st, i);
    FollowRemoval(st.ActivePlanLine, i);
    FollowRemoval(st.EditedPlanLine, i);
  }
  last = kCompletedLineCount;
  while (last > 0 && st.CompletedLines.PlanTrainNumber[last] == 0) --last;
  for (int s = last; s >= 1; --s) {
    if (st.CompletedLines.PlanTrainNumber[s] != 0) continue;
    RemoveCompletedLine(st, s);
    FollowRemoval(st.ActiveCompletedSlot, s);
  }
}

bool ScrollAllowed(Sim& sim) {
  if (sim.st.ActiveTab == kPlanTab && sim.st.PlanPage == 0) return true;
  RefusalBeep(sim);
  return false;
}

int PlanButtonAt(const Station& st, int x, int y) {
  for (int i = 1; i <= kButtonCount; ++i) {
    if (st.ButtonPage[i] != st.PlanPage) continue;
    const int left = st.ButtonX[i];
    const int top = st.ButtonY[i];
    if (left < x && x < left + ButtonWidth(st, i) && top < y && y < top + 15) return i;
  }
  return 0;
}

}  // namespace

int DelayMinutes(int planTime, int simTime) {
  const auto minutes = [](int hhmm) { return hhmm / 100 * 60 + hhmm % 100; };
  return minutes(simTime) - minutes(planTime);
}

// A sign place and two digit places. The column has no room for three
// digits, so a delay of 100 minutes or more reads ">99": more than 99.
std::string DelayField(int delay) {
  if (delay == 0) return "    ";
  std::string out(1, delay > 0 ? '+' : '-');
  const int size = std::abs(delay);
  if (size >= 100) {
    if (delay > 0) out[0] = '>';
    out.append("99");
  } else {
    AppendRightAligned(out, size, 2);
  }
  out.push_back(' ');
  return out;
}

PlanRowHit PlanRowAt(const Station& st, int y) {
  for (int k = 1; k <= 25; ++k) {
    if (!(8 * k + 263 < y && y < 8 * k + 270)) continue;
    if (k >= 7) return {PlanRowHit::Line, st.PlanTopLine + k - 7};
    if (k <= 5) return {PlanRowHit::Completed, 6 - k};
    return {};
  }
  return {};
}

void ActivatePlanRow(Station& st, const PlanRowHit& hit) {
  if (hit.kind == PlanRowHit::Line) {
    st.ActivePlanLine = hit.index;
    st.ActiveCompletedSlot = 0;
  } else if (hit.kind == PlanRowHit::Completed) {
    st.ActiveCompletedSlot = st.CompletedLines.PlanTrainNumber[hit.index] != 0 ? hit.index : 0;
    st.ActivePlanLine = 0;
  }
}

void DrawPlanTab(Sim& sim) {
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  if (st.LastShownTab != kPlanTab) {
    screen.SetColour(ColourBlack, ColourBlack);
    screen.FilledBox(1, 261, kPlanPanelX, 478);
    // A section number change keeps its box in the panel.
    if (st.NumberChangeState == 0) {
      screen.SetColour(ColourDark, ColourDark);
      screen.FilledBox(kPlanPanelX + 1, 261, 638, 478);
    }
    screen.SetColour(ColourWhite, ColourBlack);
    screen.Line(kPlanPanelX, 261, kPlanPanelX, 478);
  }
  screen.SetColour(ColourWhite, ColourBlack);
  screen.Line(0, 315, kPlanPanelX, 315);

  ServeButtons(sim);
  DrawButtonPanel(sim);
  RemoveEmptyLines(st);

  DrawCompletedLines(sim);
  AcknowledgeArrival(st);
  for (int k = 0; k < kPlanVisibleRows; ++k) DrawPlanRow(sim, st.PlanTopLine + k, kPlanFirstTextRow + k);
  DrawScrollMarks(sim);
}

void ScrollPlanHome(Sim& sim) {
  if (!ScrollAllowed(sim)) return;
  sim.st.PlanTopLine = 1;
  DrawPlanTab(sim);
}

void ScrollPlan(Sim& sim, int step) {
  if (!ScrollAllowed(sim)) return;
  Station& st = sim.st;
  st.PlanTopLine += step;
  if (st.PlanTopLine < 1 || st.PlanTopLine > kPlanTopLineLast) {
    st.PlanTopLine = st.PlanTopLine < 1 ? 1 : kPlanTopLineLast;
    RefusalBeep(sim);
  }
  DrawPlanTab(sim);
}

void PlanTabClick(Sim& sim, int x, int y) {
  Station& st = sim.st;
  if (x < kPlanPanelX) {
    const PlanRowHit hit = PlanRowAt(st, y);
    if (hit.kind == PlanRowHit::Nothing) return;
    if (st.PlanPage != 0) {
      RefusalBeep(sim);
      return;
    }
    ActivatePlanRow(st, hit);
    if (st.ActivePlanLine > 0) {
      // Read, not written: the plan's write counts guard the steps.
      const Station& plan = st;
      Tell(sim, {.kind = SimEventKind::PlanActivated,
                 .item = st.ActivePlanLine,
                 .train = plan.PlanTrainNumber[st.ActivePlanLine]});
    }
    ShowTab(sim);
    return;
  }
  const int button = PlanButtonAt(st, x, y);
  if (button == 0) return;
  st.ButtonPressed[button] = 1;
  DrawButton(sim, button);
  DrawPlanTab(sim);
}

void CancelEditing(Sim& sim) {
  Station& st = sim.st;
  if (st.RouteEditFrom > 0 || st.RouteEditTo > 0 || st.RouteEditState > 0) {
    DrawFramed(sim, st.RouteEditFrom, ColourGrey);
    DrawFramed(sim, st.RouteEditTo, ColourGrey);
    st.RouteEditFrom = 0;
    st.RouteEditTo = 0;
    st.RouteEditState = 0;
    ClearPrompt(sim);
  }
  if (!st.TypedSectionNumber.empty() || st.NumberChangeState > 0) {
    DrawFramed(sim, st.NumberChangeSection, ColourGrey);
    st.TypedSectionNumber.clear();
    st.OldNumberText.clear();
    st.NumberChangeSection = 0;
    st.NumberChangeState = 0;
  }
}

}  // namespace zolmer
