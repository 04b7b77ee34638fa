// The "Procesplan" tab: the plan list with its completed lines, the row
// colours and delays, the line buttons, scrolling and the mapping of mouse
// rows to lines.
#pragma once

#include <string>
#include <string_view>

#include "model/shared_numbers.h"
#include "model/sim.h"

namespace zolmer {

inline constexpr int kPlanVisibleRows = 19;
inline constexpr int kPlanTopLineLast = 50;
inline constexpr int kPlanFirstTextRow = 41;
// Plan rows and buttons are split at this x.
inline constexpr int kPlanPanelX = 484;

inline constexpr std::string_view kLineNotVisible = "Actieve regel is niet zichtbaar!";

// What a mouse y in the plan area points at: a plan line, a completed slot,
// or nothing (the separator row and the gaps between the bands).
struct PlanRowHit {
  enum Kind { Nothing, Line, Completed } kind = Nothing;
  int index = 0;
};
PlanRowHit PlanRowAt(const Station& st, int y);
// Makes the hit line or filled slot the active one, and clears the other.
void ActivatePlanRow(Station& st, const PlanRowHit& hit);

void DrawPlanTab(Sim& sim);

// The scroll keys: Home, and steps of -18, -1, +1, +18.
void ScrollPlanHome(Sim& sim);
void ScrollPlan(Sim& sim, int step);

// A left click on tab 1 at (x, y): a row left of the panel line, a button of
// the page shown right of it.
void PlanTabClick(Sim& sim, int x, int y);

// Ends a route change and a section number change that are in progress.
void CancelEditing(Sim& sim);

// Minutes from planTime to simTime, both hhmm of the same day.
int DelayMinutes(int planTime, int simTime);
// The four places of the delay column.
std::string DelayField(int delay);

}  // namespace zolmer
