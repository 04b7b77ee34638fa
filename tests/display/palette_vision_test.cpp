// The colours that carry meaning must stay apart for the eyes each palette is
// made for: CIE76 differences of the shown colours, for normal vision and under
// the Machado, Oliveira and Fernandes (2009) simulation at full severity.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>

#include "display/palette.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;
using Matrix = std::array<std::array<double, 3>, 3>;
using Lab = std::array<double, 3>;

constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double Linear(std::uint8_t c63) {
  // Widened to 0..255 as every back end does it.
  const double c = ((c63 * 255 + 31) / 63) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const Rgb& rgb, const Matrix& seen) {
  const std::array<double, 3> lin{Linear(rgb[0]), Linear(rgb[1]), Linear(rgb[2])};
  std::array<double, 3> s{};
  for (std::size_t i = 0; i < 3; ++i) {
    s[i] = std::clamp(seen[i][0] * lin[0] + seen[i][1] * lin[1] + seen[i][2] * lin[2], 0.0, 1.0);
  }
  // sRGB to XYZ, D65 white.
  const double x = 0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2];
  const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
  const double z = 0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2];
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x / 0.95047);
  const double fy = f(y / 1.0);
  const double fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE(const Rgb& a, const Rgb& b, const Matrix& seen) {
  const Lab p = ToLab(a, seen);
  const Lab q = ToLab(b, seen);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Free track, red, route green, occupied yellow, and the blinking yellow and
// green against the steady colour they must not be taken for.
constexpr std::array<std::array<int, 2>, 8> kPairs{{{1, 2}, {1, 3}, {1, 9}, {2, 3}, {2, 9}, {3, 9}, {8, 3}, {14, 9}}};

// The shown colours with blinking in its lit phase, in the given scheme.
std::array<Rgb, 16> Shown(std::string_view palette, int scheme) {
  TestSim t;
  EXPECT_TRUE(UsePalette(t.io->screen, palette));
  t.st().BlinkDue = 0;
  t.st().BlinkPhase = 0;
  BlinkStep(*t.sim);
  t.st().ColourScheme = scheme;
  ApplyColourScheme(*t.sim);
  std::array<Rgb, 16> shown{};
  for (int c = 0; c < 16; ++c) shown[static_cast<std::size_t>(c)] = t.io->screen.Shown(c);
  return shown;
}

double Smallest(std::string_view palette, int scheme, const Matrix& seen, std::string& table) {
  const std::array<Rgb, 16> shown = Shown(palette, scheme);
  double smallest = 1e9;
  for (const auto& pair : kPairs) {
    const double d = DeltaE(shown[static_cast<std::size_t>(pair[0])], shown[static_cast<std::size_t>(pair[1])], seen);
    table += " " + std::to_string(pair[0]) + "/" + std::to_string(pair[1]) + "=" + std::to_string(d).substr(0, 5);
    smallest = std::min(smallest, d);
  }
  return smallest;
}

TEST(PaletteVision, EveryPairThatCarriesMeaningDiffersByTwentyForItsEyesAndForNormalEyes) {
  struct Row {
    std::string_view palette;
    const Matrix* seen;
  };
  const Row rows[] = {{"deuteranopia", &kDeuteranopia}, {"protanopia", &kProtanopia}, {"tritanopia", &kTritanopia}};
  for (const Row& row : rows) {
    for (int scheme : {0, 1}) {
      for (const Matrix* seen : {row.seen, &kNormal}) {
        std::string table;
        const double smallest = Smallest(row.palette, scheme, *seen, table);
        EXPECT_GE(smallest, 20.0) << row.palette << " scheme " << scheme
                                  << (seen == &kNormal ? " normal vision" : " simulated") << ":" << table;
      }
    }
  }
}

TEST(PaletteVision, TheOriginalColoursAreWhatTheNewPalettesMend) {
  // Context, not a requirement: the simulation's own colours stay as they are.
  std::string table;
  const double deuteranopia = Smallest("original", 0, kDeuteranopia, table);
  std::cout << "original, standard, deuteranopia:" << table << "\n";
  std::string alternative;
  const double protanopia = Smallest("original", 1, kProtanopia, alternative);
  std::cout << "original, alternative, protanopia:" << alternative << "\n";
  EXPECT_NEAR(deuteranopia, 8.0, 0.5);
  EXPECT_NEAR(protanopia, 8.3, 0.5);
}

TEST(PaletteVision, ThePaletteChangesWhatIsShownButNotTheStateOrWhereColoursAreDrawn) {
  TestSim plain;
  TestSim chosen;
  ASSERT_TRUE(UsePalette(chosen.io->screen, "deuteranopia"));
  EXPECT_EQ(plain.io->screen.Palette(), chosen.io->screen.Palette());
  EXPECT_EQ(plain.io->screen.Pixels(), chosen.io->screen.Pixels());
  EXPECT_NE(plain.io->screen.Shown(ColourRed), chosen.io->screen.Shown(ColourRed));
  EXPECT_EQ(plain.io->screen.Shown(ColourGrey), chosen.io->screen.Shown(ColourGrey));
  EXPECT_FALSE(UsePalette(chosen.io->screen, "sepia"));
  EXPECT_NE(plain.io->screen.Shown(ColourRed), chosen.io->screen.Shown(ColourRed));
  ASSERT_TRUE(UsePalette(chosen.io->screen, "original"));
  EXPECT_EQ(plain.io->screen.Shown(ColourRed), chosen.io->screen.Shown(ColourRed));
}

}  // namespace
}  // namespace zolmer
