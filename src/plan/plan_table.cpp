/*
 * Shifts, clears and copies whole entries of the plan and completed tables, in which every field
 * is an array of its own. ZOLMER_PLAN_FIELDS applies a small macro to each field in its list, so
 * the templates and the copies treat both tables alike. The insert and remove functions pick the
 * table and its length, and ignore a position outside it.
 */
#include "plan/plan_table.h"

namespace zolmer {
namespace {

template <typename Lines>
void Insert(Lines& lines, int p, int count) {
// Runs from the end down so a value moves on before its place is overwritten: with p = 98 and
// count = 100, 99 goes to 100, 98 to 99, and 98 is reset.
#define ZOLMER_SHIFT_DOWN(type, name)                                           \
  for (int i = count; i > p; --i) lines.name[i] = std::move(lines.name[i - 1]); \
  lines.name[p] = type{};
  ZOLMER_PLAN_FIELDS(ZOLMER_SHIFT_DOWN)
#undef ZOLMER_SHIFT_DOWN
}

template <typename Lines>
void Remove(Lines& lines, int p, int count) {
#define ZOLMER_SHIFT_UP(type, name)                                             \
  for (int i = p; i < count; ++i) lines.name[i] = std::move(lines.name[i + 1]); \
  lines.name[count] = type{};
  ZOLMER_PLAN_FIELDS(ZOLMER_SHIFT_UP)
#undef ZOLMER_SHIFT_UP
}

template <typename Lines>
void ClearTail(Lines& lines, int count) {
  for (int i = count; i >= 1 && lines.PlanTrainNumber[i] == 0; --i) {
// A field that already has its default is not written again, so repeated calls leave an emptied
// tail untouched.
#define ZOLMER_CLEAR(type, name) \
  if (lines.name[i] != type{}) lines.name[i] = type{};
    ZOLMER_PLAN_FIELDS(ZOLMER_CLEAR)
#undef ZOLMER_CLEAR
  }
}

bool Valid(int p, int count) {
  return p >= 1 && p <= count;
}

}  // namespace

void InsertPlanLine(Station& st, int p) {
  if (Valid(p, kPlanLineCount)) Insert(st, p, kPlanLineCount);
}

void RemovePlanLine(Station& st, int p) {
  if (Valid(p, kPlanLineCount)) Remove(st, p, kPlanLineCount);
}

void InsertCompletedLine(Station& st, int p) {
  if (Valid(p, kCompletedLineCount)) Insert(st.CompletedLines, p, kCompletedLineCount);
}

void RemoveCompletedLine(Station& st, int p) {
  if (Valid(p, kCompletedLineCount)) Remove(st.CompletedLines, p, kCompletedLineCount);
}

void ClearEmptiedTail(Station& st) {
  ClearTail(st, kPlanLineCount);
  ClearTail(st.CompletedLines, kCompletedLineCount);
}

void CopyPlanToCompleted(Station& st, int from, int to) {
#define ZOLMER_COPY(type, name) st.CompletedLines.name[to] = st.name[from];
  ZOLMER_PLAN_FIELDS(ZOLMER_COPY)
#undef ZOLMER_COPY
}

void CopyCompletedToPlan(Station& st, int from, int to) {
#define ZOLMER_COPY(type, name) st.name[to] = st.CompletedLines.name[from];
  ZOLMER_PLAN_FIELDS(ZOLMER_COPY)
#undef ZOLMER_COPY
}

}  // namespace zolmer
