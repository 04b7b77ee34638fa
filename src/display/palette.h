// The 16 palette colours, blinking and the two colour schemes. Effects work by
// changing palette entries only; drawing code picks a colour index and never
// repaints for them.
#pragma once

#include <array>
#include <string_view>

#include "model/sim.h"

namespace zolmer {

enum Colour : int {
  ColourBlack = 0,
  ColourGrey = 1,
  ColourRed = 2,
  ColourGreen = 3,
  ColourLabel = 4,
  ColourRedBlink = 5,
  ColourWhite = 7,
  ColourYellowBlink = 8,
  ColourYellow = 9,
  ColourSwitchLight = 10,
  ColourDark = 11,
  ColourBlue = 12,
  ColourWhiteBlink = 13,
  ColourGreenBlink = 14,
  ColourLightGrey = 15,
};

// The palettes a player may choose: the simulation's own colours, and three
// that keep red, route green and occupied yellow apart (and apart from the
// track grey) for eyes that see red and green, or blue and yellow, poorly. "k"
// still switches each between its standard and alternative values.
inline constexpr std::array<std::string_view, 4> kPaletteNames{"original", "deuteranopia", "protanopia", "tritanopia"};
bool IsPaletteName(std::string_view name);
// Shows the screen in the named palette; false, and nothing changed, for a
// name not in kPaletteNames.
bool UsePalette(Screen& screen, std::string_view name);

void InitScreen(Sim& sim);
void LoadPalette(Sim& sim);
void ApplyColourScheme(Sim& sim);
// The blink's change of phase, for when it is due.
void ChangeBlinkPhase(Sim& sim);
// Checked before the call: the blink changes phase once the clock has
// passed its due time.
inline void BlinkStep(Sim& sim) {
  if (sim.io.Clock() > sim.st.BlinkDue) ChangeBlinkPhase(sim);
}
void ShowLabels(Sim& sim, bool on);

}  // namespace zolmer
