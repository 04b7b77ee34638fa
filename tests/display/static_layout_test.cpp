#include "display/static_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "display/describer.h"
#include "display/glyphs.h"
#include "display/palette.h"
#include "display/screen_probe.h"
#include "display/tabs.h"
#include "model/builtin_tables.h"
#include "model/create_tables.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::CellAt;
using testing::ExpectedCell;
using testing::ReadSigns;
using testing::TestSim;

// The start-up steps up to and including the static layout, and no further,
// so that what is on screen is this drawing alone.
class StaticLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    Sim& sim = *t.sim;
    InitScreen(sim);
    CreateTables(sim);
    LoadPalette(sim);
    CreateGlyphs(sim);
    LoadButtons(sim);
    LoadSections(sim);
    LoadSignals(sim);
    LoadSwitches(sim);
  }
  int PixelAt(int x, int y) const { return t.io->screen.Pixel(x, y); }

  TestSim t{false};
  Station& st = t.st();
};

TEST(GlyphCode, DigitsLettersAndAnythingElse) {
  const std::pair<char, int> cases[] = {{'0', 0},  {'7', 7},  {'9', 9},  {'a', 10}, {'A', 10}, {'C', 12},
                                        {'f', 15}, {'h', 16}, {'P', 17}, {'n', 18}, {'m', 19}, {'T', 20},
                                        {'u', 21}, {'s', 22}, {'S', 22}, {'g', 0},  {'-', 0},  {' ', 0}};
  for (const auto& [sign, code] : cases) EXPECT_EQ(GlyphCode(sign), code) << sign;
}

TEST_F(StaticLayout, GlyphsAreWholeCellsInTheirSetColourAndLeaveTheCornerBlack) {
  Screen& screen = t.io->screen;
  for (int y = 0; y <= 4; ++y) {
    for (int x = 0; x <= 2; ++x) EXPECT_EQ(PixelAt(x, y), ColourBlack);
  }
  // Put onto a patch of another colour: the clear pixels must come out black.
  screen.SetColour(6, 0);
  screen.FilledBox(100, 300, 200, 310);
  const std::string signs = "0123456789achpts";
  for (std::size_t k = 0; k < signs.size(); ++k) {
    const int code = GlyphCode(signs[k]);
    const int x = 100 + 4 * static_cast<int>(k);
    screen.PutBlock(x, 300, st.GlyphsA[code]);
    screen.PutBlock(x, 306, st.GlyphsB[code]);
    EXPECT_EQ(CellAt(screen, x, 300, ColourWhite), ExpectedCell(signs[k])) << signs[k];
    EXPECT_EQ(CellAt(screen, x, 306, ColourLabel), ExpectedCell(signs[k])) << signs[k];
  }
  EXPECT_NE(st.GlyphsA[0], st.GlyphsB[0]);
}

TEST_F(StaticLayout, FrameRegionsPlatformsAndTexts) {
  DrawStaticLayout(*t.sim);
  struct Spot {
    const char* what;
    int x, y, colour;
  };
  const Spot spots[] = {
      {"frame top left", 0, 0, ColourWhite},
      {"frame bottom right", 639, 479, ColourWhite},
      {"first status line outline", 320, 215, ColourWhite},
      {"between the status lines", 320, 230, ColourWhite},
      {"second status line outline", 320, 245, ColourWhite},
      {"first status line inside", 2, 220, ColourGrey},
      {"label cell of the second line", 61, 232, ColourGrey},
      {"lower panel", 300, 470, ColourGrey},
      {"layout area", 300, 5, ColourBlack},
      {"lower platform", 363, 161, ColourGrey},
      {"lower platform, right part", 445, 170, ColourGrey},
      {"middle platform", 380, 100, ColourGrey},
      {"upper platform", 390, 45, ColourGrey},
      {"left of the middle platform", 361, 100, ColourBlack},
      {"left of the upper platform", 378, 45, ColourBlack},
      {"notch of the lower platform", 426, 176, ColourBlack},
  };
  for (const Spot& s : spots) EXPECT_EQ(PixelAt(s.x, s.y), s.colour) << s.what;

  // The texts, compared with the same text written on a screen of its own.
  struct Text {
    int x, y;
    std::string_view text;
  };
  const Text texts[] = {
      {5, 226, "Rijweg:"},
      {5, 241, "Status:"},
      {10, 257, "Procesplan  Lastgevingen  Verhinderingen  Storingen  Communicatie  Help  Sim"},
  };
  auto expected = std::make_unique<Screen>();
  for (const Text& text : texts) {
    expected->SetColour(ColourWhite, ColourGrey);
    expected->TextAt(text.x, text.y, text.text);
    int differing = 0;
    const int right = text.x + 8 * static_cast<int>(text.text.size()) - 1;
    for (int y = text.y - 7; y <= text.y; ++y) {
      for (int x = text.x; x <= right; ++x) differing += PixelAt(x, y) != expected->Pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << text.text;
  }
}

TEST_F(StaticLayout, SignalNumbersSitBesideTheirSignals) {
  DrawStaticLayout(*t.sim);
  struct Case {
    int signal;
    int x, y;  // top left of the first digit
    const char* digits;
  };
  const Case cases[] = {
      {44, 361, 20, "134"},   // facing left, three digits: 9 pixels left of the mast, above
      {8, 171, 188, "30"},    // facing left, two digits
      {20, 327, 208, "118"},  // facing right: at the mast, below
      {2, 63, 160, "10"},     // moved up 12
      {33, 237, 54, "66"},    // facing left, moved 13 right and 6 down
      {47, 391, 152, "142"},  // moved 5 left
      {64, 569, 194, "202"},  // facing left, moved down 12
      {5, 63, 118, "4"},
  };
  for (const Case& c : cases) {
    const int signs = static_cast<int>(std::string(c.digits).size());
    EXPECT_EQ(ReadSigns(t.io->screen, c.x, c.y, ColourLabel, signs), c.digits) << "signal " << c.signal;
  }
}

TEST_F(StaticLayout, HidingLabelsHidesSignalNumbersButNotTrainNumbers) {
  DrawStaticLayout(*t.sim);
  PlaceStartingTrains(*t.sim);
  for (const int s : StartingTrainSections()) DrawTrainNumber(*t.sim, s);
  ShowLabels(*t.sim, false);
  const auto shown = [&](int x, int y) { return t.io->screen.Palette()[t.io->screen.Pixel(x, y)] != Rgb{0, 0, 0}; };
  // "1" of signal 44's number 134 at 361,20: its top right pixel is set.
  EXPECT_FALSE(shown(363, 20));
  // "8" of train 802056 in section 18 (window at 186,114): its top middle pixel.
  EXPECT_TRUE(shown(187, 114));
}

TEST_F(StaticLayout, EveryElementIsDrawnAndEverySwitchStandsStraightAtRest) {
  // Leave every switch thrown, to see the layout set them back.
  for (int w = 1; w <= kSwitchCount; ++w) st.SwitchPosition[w] = 1;
  DrawStaticLayout(*t.sim);
  for (int w = 1; w <= kSwitchCount; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(st.SwitchPosition[w], 0);
    EXPECT_EQ(st.SwitchMoveDue[w], 0);
    // The first segment of the straight leg shows the switch light.
    const int h = st.SwitchLegDirection[w];
    const bool vertical = w > 76;
    const int x = st.SwitchX[w] + (vertical ? 0 : 2 * h);
    const int y = st.SwitchY[w] + (vertical ? 2 * h : 0);
    EXPECT_EQ(PixelAt(x, y), ColourSwitchLight);
  }
  for (int s = 1; s <= kSectionCount; ++s) {
    EXPECT_EQ(PixelAt(st.SectionLabelX[s] - 2, st.SectionLabelY[s] - 2), ColourGrey) << "window frame " << s;
  }
  for (int g = 1; g <= kSignalCount; ++g) {
    EXPECT_EQ(PixelAt(st.SignalX[g], st.SignalY[g]), ColourGrey) << "mast " << g;
  }
  // No switch moves afterwards.
  TestSim started;
  started.Passes(7000);
  for (int w = 1; w <= kSwitchCount; ++w) {
    EXPECT_EQ(started.st().SwitchPosition[w], 0) << w;
    EXPECT_EQ(started.st().SwitchActualPosition[w], 0) << w;
    EXPECT_EQ(started.st().SwitchMoveDue[w], 0) << w;
  }
}

}  // namespace
}  // namespace zolmer
