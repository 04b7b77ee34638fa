#include "plan/plan_execution.h"

#include <string>

#include "display/message_line.h"
#include "interlocking/route_request.h"
#include "model/event_log.h"
#include "model/reporting.h"
#include "model/shared_numbers.h"
#include "model/sim_events.h"
#include "plan/plan_table.h"
#include "plan/process_plan.h"
#include "plan/show_tab.h"

namespace zolmer {
namespace {

// Back into the plan before the first line that starts later; with none
// later there is no place for it and it stays completed.
void RestoreCompletedLine(Sim& sim) {
  Station& st = sim.st;
  const int slot = st.ActiveCompletedSlot;
  if (st.CompletedLines.PlanTrainNumber[slot] == 0) return;
  const int start = st.CompletedLines.PlanStartTime[slot];
  for (int i = 1; i <= kPlanLineCount; ++i) {
    if (st.PlanStartTime[i] <= start) continue;
    InsertPlanLine(st, i);
    CopyCompletedToPlan(st, slot, i);
    // Read, not written: the plan's write counts guard the steps.
    const Station& plan = st;
    Tell(sim, {.kind = SimEventKind::PlanRestored,
               .item = i,
               .train = plan.PlanTrainNumber[i],
               .planTime = plan.PlanTime[i]});
    st.CompletedLines.PlanTrainNumber[slot] = 0;
    st.ActiveCompletedSlot = 0;
    DrawPlanTab(sim);
    return;
  }
}

void ReportTrainElsewhere(Sim& sim, int number, int from) {
  Station& st = sim.st;
  std::string text = "Trein " + std::to_string(number) + " staat niet op spoor " + st.SectionName[from];
  int found = 0;
  for (int s = 1; s <= kSectionCount && found == 0; ++s) {
    if (st.SectionTrainNumber[s] == number) found = s;
  }
  text += found > 0 ? " maar op spoor " + st.SectionName[found] + "!" : "!";
  PostNotice(sim, kNoticePlanChange, text);
  ShowNotice(sim);
}

void CarryOutLine(Sim& sim, int line) {
  Station& st = sim.st;
  const int number = st.PlanTrainNumber[line];
  if (number == 0) return;
  const int from = st.PlanFrom[line];
  const int to = st.PlanTo[line];
  // A train announced along a cleared route counts as standing there.
  if (st.SectionTrainNumber[from] != number && st.SectionAnnouncedNumber[from] != number) {
    ReportTrainElsewhere(sim, number, from);
    return;
  }
  LogEvent(sim, kLogPlan,
           "trein " + std::to_string(number) + " van " + st.SectionName[from] + " naar " + st.SectionName[to]);
  // Read, not written: the plan's write counts guard the steps.
  const Station& plan = st;
  Tell(sim, {.kind = SimEventKind::PlanExecuted,
             .item = line,
             .train = number,
             .from = from,
             .to = to,
             .planTime = plan.PlanTime[line]});
  st.PlanRequest = 1;
  st.PlanRequestLine = line;
  RequestPath(sim, from, to);
  st.PlanRequest = 0;
  // Whatever the interlocking refused with, the operator hears it in plan terms.
  if (st.MessageKind > 0) PostMessage(sim, kMessageWarning, kPlanLineNotPossible);
  if (st.LastRouteEnd == to) {
    Tell(sim, {.kind = SimEventKind::PlanCompleted,
               .item = line,
               .train = number,
               .from = from,
               .to = to,
               .planTime = plan.PlanTime[line],
               .value = plan.PlanDelay[line],
               .action = plan.PlanAction[line]});
    InsertCompletedLine(st, 1);
    CopyPlanToCompleted(st, line, 1);
    st.PlanTrainNumber[line] = 0;
    st.PlanFrom[line] = 0;
    st.PlanTo[line] = 0;
    st.LastRouteEnd = 0;
    DrawPlanTab(sim);
    return;
  }
  // Set as far as an intermediate section: the next right click goes on from there.
  if (st.LastRouteEnd > 0) {
    st.PlanFrom[line] = st.LastRouteEnd;
    PostMessage(sim, kMessagePlanChange,
                "Trein " + std::to_string(number) + " moet nog verder naar " + st.SectionName[to]);
  }
}

}  // namespace

void ExecutePlanLine(Sim& sim) {
  Station& st = sim.st;
  if (st.RepairState != 0 || sim.io.MouseX() >= kPlanPanelX || st.ActiveTab != kPlanTab) return;
  if (st.ActivePlanLine == 0 && st.ActiveCompletedSlot == 0) return;
  const PlanRowHit hit = PlanRowAt(st, sim.io.MouseY());
  if (hit.kind == PlanRowHit::Nothing) return;
  if (st.PlanPage != 0) {
    RefusalBeep(sim);
    return;
  }
  ActivatePlanRow(st, hit);
  if (st.ActiveCompletedSlot > 0) {
    RestoreCompletedLine(sim);
  } else {
    CarryOutLine(sim, st.ActivePlanLine);
  }
  st.ActivePlanLine = 0;
  ShowTab(sim);
}

}  // namespace zolmer
