// Keyboard and mouse commands of the operator.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

inline constexpr std::string_view kQuitQuestion = "Wilt U het programma echt stoppen?";
inline constexpr std::string_view kQuitButtons = "Ja|Nee";

// A NUL and scan code s give 256 s; a plain sign gives its own value.
int KeyCode(std::string_view key);

void DispatchKey(Sim& sim, std::string_view key);
void LeftClick(Sim& sim);

}  // namespace zolmer
