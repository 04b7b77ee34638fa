// The "Communicatie" tab: scripted radio calls and traffic-controller calls,
// one at a time at random intervals, announced by a ring and a lit tab label,
// delivered when the tab is opened and confirmed with "  BEVESTIGEN  ".
#pragma once

#include <cstdint>
#include <string_view>

#include "model/shared_numbers.h"
#include "model/sim.h"

namespace zolmer {

inline constexpr Millis kRingRepeatMillis = 20000;

inline constexpr std::string_view kPlanChangedBy = "Verkeersleider heeft procesplan aangepast voor trein ";

// Once per pass and once more after every clock second: ring again, announce,
// deliver and schedule, in that order.
void CommunicationsStep(Sim& sim);
// While no call is scheduled (and none under way), every pass draws once
// whether to schedule one.
inline bool CallChanceDrawnEachPass(const Station& st) {
  return st.CommState == 0 && st.CommDue == 0;
}
// The draws of up to `passes` such passes, stopping before the first that
// schedules a call (its draw is kept for it); how many passes drew. With
// keepAll every draw is kept, for passes that are then run.
std::int64_t DrawCallChances(Sim& sim, std::int64_t passes, bool keepAll);
void DrawCommunicationsTab(Sim& sim);
// A left click on "  BEVESTIGEN  " while the tab is shown.
void ConfirmCalls(Sim& sim);

// The tab label "Communicatie", redrawn in the colour on the panel grey.
void DrawCommunicationsLabel(Sim& sim, int colour);
// Both block while they sound, as every tone does. The ring is kept out of
// the step that runs every pass, which would otherwise carry its weight.
[[gnu::noinline]] void RingCall(Sim& sim);
void SoundAlarm(Sim& sim);

}  // namespace zolmer
