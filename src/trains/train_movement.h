// Timed effects on the layout: releases that fall due.
#pragma once

#include "frame/sim.h"

namespace zolmer {

void ApplyDueTimes(Sim& sim);

}  // namespace zolmer
