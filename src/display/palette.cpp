#include "display/palette.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zolmer {
namespace {

struct SchemeEntry {
  int colour;
  Rgb standard;
  Rgb alternative;
  bool inAlternative;  // colour 12 keeps its standard value
};

// In the order the scheme change sets them.
constexpr std::array<SchemeEntry, 14> kSchemes{{
    {ColourGrey, {20, 20, 20}, {35, 35, 35}, true},
    {ColourRed, {63, 0, 0}, {63, 0, 0}, true},
    {ColourGreen, {0, 43, 0}, {0, 63, 0}, true},
    {ColourRedBlink, {63, 0, 0}, {63, 0, 0}, true},
    {ColourLabel, {63, 63, 63}, {63, 63, 63}, true},
    {ColourWhite, {63, 63, 63}, {63, 63, 63}, true},
    {ColourYellowBlink, {63, 63, 0}, {63, 63, 0}, true},
    {ColourYellow, {63, 63, 0}, {63, 63, 0}, true},
    {ColourSwitchLight, {63, 63, 63}, {63, 63, 63}, true},
    {ColourDark, {10, 10, 10}, {30, 30, 30}, true},
    {ColourBlue, {0, 0, 55}, {0, 0, 55}, false},
    {ColourWhiteBlink, {63, 63, 63}, {63, 63, 63}, true},
    {ColourGreenBlink, {0, 63, 0}, {0, 63, 0}, true},
    {ColourLightGrey, {50, 50, 50}, {50, 50, 50}, true},
}};

constexpr Millis kBlinkHalfPeriod = 700;
constexpr int kLabelGrey = 45;

void Set(Sim& sim, int colour, const Rgb& rgb) {
  sim.io.screen.SetPaletteColour(colour, rgb[0], rgb[1], rgb[2]);
}

void SetGrey(Sim& sim, int colour, int level) {
  sim.io.screen.SetPaletteColour(colour, level, level, level);
}

// The grey of the tracks in the scheme in force: what blinking and hidden
// lights fade into.
int TrackGrey(const Station& st) {
  return st.ColourScheme == 1 ? kSchemes[0].alternative[0] : kSchemes[0].standard[0];
}

void SetScheme(Sim& sim, bool alternative) {
  for (const SchemeEntry& entry : kSchemes) {
    if (!alternative) {
      Set(sim, entry.colour, entry.standard);
    } else if (entry.inAlternative) {
      Set(sim, entry.colour, entry.alternative);
    }
  }
}

// The values the red, green and yellow of both schemes are shown as. The greys
// stay: hidden lights and blinking fade into the track grey by value, and the
// shown values keep that. Chosen for a CIE76 difference of at least 20 between
// every pair that carries meaning, for normal eyes and under the simulation of
// the palette's own colour blindness (see tests/display/palette_vision_test.cpp).
struct EyePalette {
  std::string_view name;
  Rgb red;
  Rgb green;        // the standard route green (0, 43, 0)
  Rgb brightGreen;  // the alternative and blinking green (0, 63, 0)
  Rgb yellow;
};

constexpr std::array<EyePalette, 3> kEyePalettes{{
    {"deuteranopia", {57, 6, 5}, {7, 58, 16}, {8, 63, 20}, {60, 60, 3}},
    {"protanopia", {56, 4, 5}, {8, 43, 5}, {10, 63, 5}, {45, 63, 29}},
    {"tritanopia", {62, 6, 5}, {0, 45, 8}, {0, 63, 12}, {61, 56, 1}},
}};

}  // namespace

bool IsPaletteName(std::string_view name) {
  return std::find(kPaletteNames.begin(), kPaletteNames.end(), name) != kPaletteNames.end();
}

bool UsePalette(Screen& screen, std::string_view name) {
  if (name == kPaletteNames[0]) {
    screen.SetRecolouring({});
    return true;
  }
  for (const EyePalette& p : kEyePalettes) {
    if (p.name != name) continue;
    screen.SetRecolouring(
        {{{63, 0, 0}, p.red}, {{0, 43, 0}, p.green}, {{0, 63, 0}, p.brightGreen}, {{63, 63, 0}, p.yellow}});
    return true;
  }
  return false;
}

void InitScreen(Sim& sim) {
  sim.io.SetGraphicsScreen();
}

void LoadPalette(Sim& sim) {
  SetScheme(sim, false);
}

void ApplyColourScheme(Sim& sim) {
  SetScheme(sim, sim.st.ColourScheme == 1);
}

void ChangeBlinkPhase(Sim& sim) {
  Station& st = sim.st;
  st.BlinkDue = sim.io.Clock() + kBlinkHalfPeriod;
  if (st.BlinkPhase == 0) {
    st.BlinkPhase = 1;
    Set(sim, ColourRedBlink, {63, 0, 0});
    Set(sim, ColourGreenBlink, {0, 63, 0});
    Set(sim, ColourYellowBlink, {63, 63, 0});
    Set(sim, ColourWhiteBlink, {63, 63, 63});
  } else {
    st.BlinkPhase = 0;
    Set(sim, ColourRedBlink, {0, 0, 0});
    Set(sim, ColourYellowBlink, {0, 0, 0});
    SetGrey(sim, ColourGreenBlink, TrackGrey(st));
    SetGrey(sim, ColourWhiteBlink, TrackGrey(st));
  }
}

void ShowLabels(Sim& sim, bool on) {
  if (on) {
    SetGrey(sim, ColourLabel, kLabelGrey);
    SetGrey(sim, ColourSwitchLight, 63);
  } else {
    SetGrey(sim, ColourLabel, 0);
    SetGrey(sim, ColourSwitchLight, TrackGrey(sim.st));
  }
}

}  // namespace zolmer
