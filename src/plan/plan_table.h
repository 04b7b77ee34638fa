// Inserting into and removing from the plan tables: entries behind the
// position move one place, the last entry is lost or cleared.
#pragma once

#include "model/station.h"

namespace zolmer {

// Moves plan lines p..99 to p+1..100 (line 100 is lost) and clears line p.
void InsertPlanLine(Station& st, int p);
// Moves plan lines p+1..100 to p..99 and clears line 100.
void RemovePlanLine(Station& st, int p);
// The same for the completed lines, slots 1..6.
void InsertCompletedLine(Station& st, int p);
void RemoveCompletedLine(Station& st, int p);

// Clears every field of the emptied entries (train number 0) behind the last
// filled one, as removing them would; entries before it are left to the removal.
void ClearEmptiedTail(Station& st);

// Copies every field of plan line `from` into completed slot `to`, and back.
void CopyPlanToCompleted(Station& st, int from, int to);
void CopyCompletedToPlan(Station& st, int from, int to);

}  // namespace zolmer
