#include "model/next_due.h"

#include <algorithm>

#include "model/shared_numbers.h"

namespace zolmer {

Millis NextDueClock(const Sim& sim) {
  const Station& st = sim.st;
  const Millis now = sim.io.Clock();
  const Millis next = now + 1;
  if ((st.RouteRequestReady == 1 && st.RouteMode != 0) || st.RepairState == 1 || st.NoticeMode != 0 ||
      st.MessageKind != 0 || st.EditDialogRequest != 0 || st.CommState == 1 ||
      (st.CommState == 2 && st.ActiveTab == kCommunicationsTab)) {
    return next;
  }
  Millis due = kNothingDue;
  // A time t is acted on by the first pass whose clock is above it; one the
  // clock has jumped past within a pass (a tone) by the next pass.
  const auto consider = [&](Millis t) {
    if (t != kNothingDue) due = std::min(due, std::max(t + 1, next));
  };
  consider(st.BlinkDue);
  consider(st.NextSecondDue);
  if (st.SwitchMoveDue.Earliest() >= now) {
    consider(st.SwitchMoveDue.Earliest());
  } else {
    // A time left from a movement commanded back stays without effect.
    for (int w = 1; w <= kSwitchCount; ++w) {
      if (st.SwitchMoveDue[w] != 0 && st.SwitchPosition[w] != st.SwitchActualPosition[w]) consider(st.SwitchMoveDue[w]);
    }
  }
  consider(st.SwitchLockUntil.Earliest());
  consider(st.SignalEndReleaseTime.Earliest());
  consider(st.SignalReleaseTime.Earliest());
  consider(st.SectionEnterDue.Earliest());
  consider(st.SwitchEnterDue.Earliest());
  consider(st.SwitchLeaveDue.Earliest());
  consider(st.SectionLeaveDue.Earliest());
  if (st.CommState == 0 && st.CommDue > 0) consider(st.CommDue);
  if (st.CommRinging == 1 && st.ActiveTab != kCommunicationsTab) consider(st.CommNextRing);
  if (st.RepairState == 2 && st.RepairEndTime > 0) consider(st.RepairEndTime);
  return std::max(due, next);
}

}  // namespace zolmer
