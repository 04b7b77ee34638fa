// The train number describer: section windows with their stubs, signal
// symbols, star numbers, and the step that hands a number to the end of a
// route a train has started on. Every subsystem draws through it, and each of
// its own changes (a star number, an announced number passed along, the hand-
// over) is made while a window or a signal is being drawn, from what the
// tables already hold, so the describer is drawing as a whole and takes from
// no subsystem.
#pragma once

#include "model/sim.h"

namespace zolmer {

void DrawTrainNumber(Sim& sim, int s);
void DrawSignal(Sim& sim, int g);
// Draws section s with its window frame in the given colour, then returns
// the frame colour to the normal grey.
void DrawFramed(Sim& sim, int s, int colour);

}  // namespace zolmer
