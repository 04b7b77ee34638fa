/*
 * Checks the colour table by its entries, three levels from 0 to 63 for each colour, rather than
 * by pixels. LoadPalette fills the table, ApplyColourScheme rewrites it for the scheme in
 * Station::ColourScheme, and BlinkStep and ShowLabels overwrite a few entries. These calls share
 * entries, so the last one to run decides what is seen, and the tests depend on that order.
 */
#include "display/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::TestSim;

Rgb Entry(TestSim& t, int colour) {
  return t.io->screen.Palette()[static_cast<std::size_t>(colour)];
}

Rgb Grey(int level) {
  const auto c = static_cast<std::uint8_t>(level);
  return {c, c, c};
}

struct SchemeRow {
  int colour;
  Rgb standard;
  Rgb alternative;
};

// Only colours 1, 3 and 11 differ between the schemes, and the blinking ones are listed lit. The
// alternative value of 12 is not compared, since that scheme does not write it.
const SchemeRow kSchemeRows[] = {
    {1, {20, 20, 20}, {35, 35, 35}},  {2, {63, 0, 0}, {63, 0, 0}},      {3, {0, 43, 0}, {0, 63, 0}},
    {4, {63, 63, 63}, {63, 63, 63}},  {5, {63, 0, 0}, {63, 0, 0}},      {7, {63, 63, 63}, {63, 63, 63}},
    {8, {63, 63, 0}, {63, 63, 0}},    {9, {63, 63, 0}, {63, 63, 0}},    {10, {63, 63, 63}, {63, 63, 63}},
    {11, {10, 10, 10}, {30, 30, 30}}, {12, {0, 0, 55}, {0, 0, 55}},     {13, {63, 63, 63}, {63, 63, 63}},
    {14, {0, 63, 0}, {0, 63, 0}},     {15, {50, 50, 50}, {50, 50, 50}},
};

TEST(Palette, LoadSetsTheStandardSchemeAndLeavesColoursZeroAndSixAlone) {
  // Start-up is held back so that entries 0 and 6 can be read before either call.
  TestSim t(false);
  const Rgb black = Entry(t, 0);
  const Rgb six = Entry(t, 6);
  InitScreen(*t.sim);
  LoadPalette(*t.sim);
  for (const SchemeRow& row : kSchemeRows) EXPECT_EQ(Entry(t, row.colour), row.standard) << row.colour;
  EXPECT_EQ(Entry(t, 0), black);
  EXPECT_EQ(Entry(t, 6), six);
}

TEST(Palette, SchemesSwitchBothWaysAndTheAlternativeKeepsColourTwelve) {
  TestSim t;
  Station& st = t.st();
  // Start from a blue that is not the standard one, to see that the
  // alternative scheme leaves colour 12 untouched.
  t.io->screen.SetPaletteColour(ColourBlue, 1, 2, 3);
  st.ColourScheme = 1;
  ApplyColourScheme(*t.sim);
  for (const SchemeRow& row : kSchemeRows) {
    if (row.colour == ColourBlue) continue;
    EXPECT_EQ(Entry(t, row.colour), row.alternative) << row.colour;
  }
  EXPECT_EQ(Entry(t, ColourBlue), (Rgb{1, 2, 3}));
  st.ColourScheme = 0;
  ApplyColourScheme(*t.sim);
  // Blue is not skipped here: the standard scheme has to bring it from 1, 2, 3 back to 0, 0, 55.
  for (const SchemeRow& row : kSchemeRows) EXPECT_EQ(Entry(t, row.colour), row.standard) << row.colour;
}

// The "on" and "off" values of the four blinking colours, in the order
// 5, 8, 13, 14.
struct BlinkValues {
  Rgb red, yellow, white, green;
};

BlinkValues BlinkEntries(TestSim& t) {
  // The values go in by position, so their order must match the fields of BlinkValues.
  return {Entry(t, ColourRedBlink), Entry(t, ColourYellowBlink), Entry(t, ColourWhiteBlink),
          Entry(t, ColourGreenBlink)};
}

TEST(Blinking, FirstStepTurnsOnAtOnceThenAlternatesEvery700Ms) {
  TestSim t;
  Station& st = t.st();
  // Darken them first so the first step can be seen turning them on.
  for (const int c : {5, 8, 13, 14}) t.io->screen.SetPaletteColour(c, 0, 0, 0);
  const Millis start = t.io->Clock();
  t.Passes(1);
  EXPECT_EQ(st.BlinkPhase, 1);
  const BlinkValues on = BlinkEntries(t);
  EXPECT_EQ(on.red, (Rgb{63, 0, 0}));
  EXPECT_EQ(on.yellow, (Rgb{63, 63, 0}));
  EXPECT_EQ(on.white, Grey(63));
  EXPECT_EQ(on.green, (Rgb{0, 63, 0}));

  // The phase changes in the first pass after 700 ms have gone by.
  std::vector<Millis> changes;
  int phase = st.BlinkPhase;
  // A change sets the next due time 700 ms ahead and the clock must be past it, so with passes of
  // 1 ms the steps lie 701 ms apart: lit at start + 1, then changing at start + 702, 1403, 2104
  // and 2805. The loop ends on that last one.
  while (t.io->Clock() < start + 1 + 4 * 701) {
    t.Passes(1);
    if (st.BlinkPhase != phase) {
      phase = st.BlinkPhase;
      changes.push_back(t.io->Clock());
      if (phase == 0) {
        const BlinkValues off = BlinkEntries(t);
        EXPECT_EQ(off.red, Grey(0));
        EXPECT_EQ(off.yellow, Grey(0));
        EXPECT_EQ(off.white, Grey(20));
        EXPECT_EQ(off.green, Grey(20));
      } else {
        const BlinkValues again = BlinkEntries(t);
        EXPECT_EQ(again.red, on.red);
        EXPECT_EQ(again.green, on.green);
      }
    }
  }
  ASSERT_EQ(changes.size(), 4U);
  Millis previous = start + 1;
  for (const Millis at : changes) {
    EXPECT_EQ(at - previous, 701);
    previous = at;
  }
}

TEST(Blinking, OffPhaseFadesIntoTheTrackGreyOfTheAlternativeScheme) {
  TestSim t;
  Station& st = t.st();
  st.ColourScheme = 1;
  ApplyColourScheme(*t.sim);
  st.BlinkPhase = 1;
  // A due time of 0 has already passed, so the next BlinkStep ends the lit phase at once.
  st.BlinkDue = 0;
  BlinkStep(*t.sim);
  EXPECT_EQ(st.BlinkPhase, 0);
  EXPECT_EQ(Entry(t, ColourGreenBlink), Grey(35));
  EXPECT_EQ(Entry(t, ColourWhiteBlink), Grey(35));
  EXPECT_EQ(Entry(t, ColourRedBlink), Grey(0));
  // Not due again before 700 ms: nothing changes.
  BlinkStep(*t.sim);
  EXPECT_EQ(st.BlinkPhase, 0);
  EXPECT_EQ(st.BlinkDue, t.io->Clock() + 700);
}

TEST(Labels, HideShowAndSchemeChange) {
  struct Case {
    const char* what;
    int scheme;
    bool on;
    Rgb label;
    Rgb light;
  };
  // Hidden switch lights take the track grey of the scheme, 20 or 35, and so blend into the line,
  // while hidden labels go black.
  const Case cases[] = {
      {"hidden, standard", 0, false, Grey(0), Grey(20)},
      {"hidden, alternative", 1, false, Grey(0), Grey(35)},
      {"shown again", 0, true, Grey(45), Grey(63)},
      {"shown again, alternative", 1, true, Grey(45), Grey(63)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSim t;
    t.st().ColourScheme = c.scheme;
    // The scheme goes first, because applying it after ShowLabels would undo the hiding.
    ApplyColourScheme(*t.sim);
    ShowLabels(*t.sim, c.on);
    EXPECT_EQ(Entry(t, ColourLabel), c.label);
    EXPECT_EQ(Entry(t, ColourSwitchLight), c.light);
  }
}

TEST(Labels, HiddenThenShownIsDimmerThanAtStartAndASchemeChangeShowsThemFully) {
  TestSim t;
  EXPECT_EQ(Entry(t, ColourLabel), Grey(63));
  ShowLabels(*t.sim, false);
  ShowLabels(*t.sim, true);
  EXPECT_EQ(Entry(t, ColourLabel), Grey(45));
  // A scheme change while hidden brings labels and switch lights back.
  ShowLabels(*t.sim, false);
  // Applying a scheme writes 63 to both entries whether or not they were hidden, not the 45 that
  // ShowLabels gives the labels.
  t.st().ColourScheme = 1;
  ApplyColourScheme(*t.sim);
  EXPECT_EQ(Entry(t, ColourLabel), Grey(63));
  EXPECT_EQ(Entry(t, ColourSwitchLight), Grey(63));
}

}  // namespace
}  // namespace zolmer
