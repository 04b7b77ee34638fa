#include "model/next_due.h"

#include <algorithm>

#include "model/shared_numbers.h"

namespace zolmer {

namespace {

// The bound of a due table; other tables hold no times.
template <typename Table>
Millis EarliestOf(const Table&) {
  return kNothingDue;
}
template <int Count, bool AnyNonZero>
Millis EarliestOf(const DueTable<Count, AnyNonZero>& table) {
  return table.Earliest();
}

}  // namespace

Millis NextDueClock(const Sim& sim) {
  const Station& st = sim.st;
  const Millis now = sim.io.Clock();
  const Millis next = now + 1;
  bool work = false;
  Millis due = kNothingDue;
  // A time t is acted on by the first pass whose clock is above it; one the
  // clock has jumped past within a pass (a tone) by the next pass.
  const auto consider = [&](Millis t) {
    if (t != kNothingDue) due = std::min(due, std::max(t + 1, next));
  };
#define ZOLMER_WAKE_WORK(condition) work = work || (condition);
#define ZOLMER_WAKE_AT(condition, time) \
  if (condition) consider(time);
  ZOLMER_WAKES(ZOLMER_WAKE_WORK, ZOLMER_WAKE_AT)
#undef ZOLMER_WAKE_WORK
#undef ZOLMER_WAKE_AT
  if (work) return next;
#define ZOLMER_WAKE_TABLE(type, name, table) consider(EarliestOf(st.name));
  ZOLMER_SECTION_FIELDS(ZOLMER_WAKE_TABLE)
  ZOLMER_SIGNAL_FIELDS(ZOLMER_WAKE_TABLE)
  ZOLMER_SWITCH_FIELDS(ZOLMER_WAKE_TABLE)
#undef ZOLMER_WAKE_TABLE
  return std::max(due, next);
}

}  // namespace zolmer
