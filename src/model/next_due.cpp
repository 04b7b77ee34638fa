#include "model/next_due.h"

#include <algorithm>

namespace zolmer {

namespace {

// The communications tab; its calls ring only while another tab is shown.
constexpr int kCommunicationsTab = 5;

}  // namespace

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
  // A time t is acted on by the first pass whose clock is above it.
  const auto consider = [&](Millis t) {
    if (t != kNothingDue && t + 1 > now) due = std::min(due, t + 1);
  };
  consider(st.BlinkDue);
  consider(st.NextSecondDue);
  consider(st.SwitchMoveDue.Earliest());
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
