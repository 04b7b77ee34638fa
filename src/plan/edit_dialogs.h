// The editing dialogs: a plan line's train number, route and action, and the
// train number standing in a section.
#pragma once

#include <string>

#include "model/shared_numbers.h"
#include "model/sim.h"

namespace zolmer {

// n with leading zeros to six places.
std::string SixDigits(int n);

void OpenEditDialog(Sim& sim);
void TypePlanNumber(Sim& sim, char digit);
void RouteEditClick(Sim& sim, int s);
void StartNumberChange(Sim& sim);
void TypeSectionNumber(Sim& sim, char digit);

}  // namespace zolmer
