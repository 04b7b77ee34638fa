// A window session whose log can no longer be written: the operator is told
// once and may stop; the run then ends with a non-zero status.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

inline constexpr std::string_view kLogFailureQuestion =
    "Het logbestand kan niet meer worden geschreven. Wilt U het programma stoppen?";
inline constexpr std::string_view kLogFailureButtons = "Ja|Nee";

// Asks once, after the first failed log write; "Ja" ends the program.
void OfferStopAfterLogFailure(Sim& sim);

}  // namespace zolmer
