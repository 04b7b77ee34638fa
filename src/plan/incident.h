// The one incident of the afternoon: a platform wagon in track 7 from just
// after 15:30 to just after 16:00. A train let into the track ends the
// operator's career and the program.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

// Track 7 is section 30.
inline constexpr int kTrack7 = 30;

inline constexpr std::string_view kAlarmLine1 = "TELERAIL ALARM: Perronwagen ligt in spoor 7. Spoor NIET berijdbaar!";
inline constexpr std::string_view kAlarmLine2 = "                Laat a.u.b. GEEN treinen meer toe tot nader order!";
inline constexpr std::string_view kAllClearLine =
    "Portofoonnet: Spoor 7 is weer veilig berijdbaar! Bedankt voor de medewerking!";
inline constexpr std::string_view kDismissalLine1 =
    "TELERAIL ALARM: Er is een trein ingereden op de perronwagen in spoor 7!";
inline constexpr std::string_view kDismissalLine2 =
    "Hoe kon U nu een trein toelaten tot dat spoor! U bent ontslagen!!! ";
inline constexpr std::string_view kCareerOver = "Uw loopbaan is met dit voorval ten einde.....";

// Once per clock second, after the clock tick: start, all clear, end of the
// incident, violation, dismissal and the end of the program, in that order.
void IncidentStep(Sim& sim);

}  // namespace zolmer
