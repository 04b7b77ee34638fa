#include "platform/screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/font.h"

namespace zolmer {
namespace {

int CountColour(const Screen& s, int colour) {
  int n = 0;
  for (const auto pixel : s.Pixels()) n += pixel == colour ? 1 : 0;
  return n;
}

class ScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  Screen& s = *screen;
};

TEST_F(ScreenTest, LinesIncludeBothEndsAndMoveTheCurrentPoint) {
  s.SetColour(3, 0);
  s.Line(10, 10, 20, 15);
  EXPECT_EQ(s.Pixel(10, 10), 3);
  EXPECT_EQ(s.Pixel(20, 15), 3);
  EXPECT_EQ(CountColour(s, 3), 11);  // one pixel per step of the longer axis
  s.SetColour(4, 0);
  s.LineTo(20, 5);  // from the end of the last line
  EXPECT_EQ(s.Pixel(20, 10), 4);
  EXPECT_EQ(s.Pixel(20, 5), 4);
  s.Plot(100, 100);
  s.LineTo(97, 100);  // right to left
  for (int x = 97; x <= 100; ++x) EXPECT_EQ(s.Pixel(x, 100), 4) << x;
  // A line running off the screen is clipped, not wrapped.
  s.Line(635, 0, 645, 0);
  EXPECT_EQ(s.Pixel(639, 0), 4);
  EXPECT_EQ(s.Pixel(0, 1), 0);
}

TEST_F(ScreenTest, BoxesIncludeTheirCornersInEitherOrder) {
  s.SetColour(7, 0);
  s.Box(30, 20, 10, 40);
  for (const auto& [x, y] : {std::pair{10, 20}, {30, 20}, {10, 40}, {30, 40}}) EXPECT_EQ(s.Pixel(x, y), 7);
  EXPECT_EQ(s.Pixel(20, 30), 0);
  EXPECT_EQ(CountColour(s, 7), 2 * 21 + 2 * 19);
  s.SetColour(2, 0);
  s.FilledBox(5, 5, 1, 1);
  EXPECT_EQ(CountColour(s, 2), 25);
}

TEST_F(ScreenTest, FloodFillStopsAtTheOutline) {
  s.SetColour(7, 0);
  s.Box(100, 100, 120, 110);
  s.SetColour(9, 0);
  s.FloodFill(110, 105);
  EXPECT_EQ(CountColour(s, 9), 19 * 9);
  EXPECT_EQ(s.Pixel(99, 105), 0);
  EXPECT_EQ(s.Pixel(100, 105), 7);
  // Diagonal gaps do not leak: the fill is 4-connected.
  auto other = std::make_unique<Screen>();
  other->SetColour(7, 0);
  other->Line(0, 10, 10, 0);
  other->SetColour(5, 0);
  other->FloodFill(0, 0);
  EXPECT_EQ(other->Pixel(9, 9), 0);
  EXPECT_EQ(other->Pixel(5, 4), 5);
  // Filling with the colour already there changes nothing.
  other->SetColour(0, 0);
  other->FloodFill(300, 300);
  EXPECT_EQ(CountColour(*other, 5), 55);
}

TEST_F(ScreenTest, BlocksCopyPixelForPixel) {
  s.SetColour(7, 0);
  s.Plot(0, 0);
  s.Plot(2, 4);
  s.SetColour(3, 0);
  s.Plot(1, 2);
  s.SaveBlock(0, 0, 2, 4, 5);
  s.SetColour(9, 0);
  s.FilledBox(200, 200, 210, 210);
  s.PutBlock(201, 202, 5);
  // All 15 pixels are copied, clear ones as black.
  EXPECT_EQ(s.Pixel(201, 202), 7);
  EXPECT_EQ(s.Pixel(203, 206), 7);
  EXPECT_EQ(s.Pixel(202, 204), 3);
  EXPECT_EQ(s.Pixel(202, 202), 0);
  EXPECT_EQ(s.Pixel(204, 202), 9);
  EXPECT_EQ(s.Pixel(201, 207), 9);
}

TEST_F(ScreenTest, TextCellsSitAboveTheirBaseline) {
  s.SetColour(7, 1);
  s.TextAt(16, 20, "I");
  // The cell covers x..x+7 and y-7..y, every pixel in text or background colour.
  for (int y = 13; y <= 20; ++y) {
    for (int x = 16; x <= 23; ++x) EXPECT_NE(s.Pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(s.Pixel(15, 20), 0);
  EXPECT_EQ(s.Pixel(24, 20), 0);
  EXPECT_EQ(s.Pixel(16, 12), 0);
  EXPECT_EQ(s.Pixel(16, 21), 0);
  EXPECT_GT(CountColour(s, 7), 0);

  // Row r, column c start at (8(c-1), 8(r-1)); a bell sign is not drawn.
  const int bells = [&] {
    s.Locate(3, 5);
    return s.Print("A\aB");
  }();
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(s.CursorColumn(), 7);
  int drawn = 0;
  for (int y = 16; y <= 23; ++y) {
    for (int x = 32; x <= 47; ++x) drawn += s.Pixel(x, y) == 7 ? 1 : 0;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(s.Pixel(48, 16), 0);
}

TEST_F(ScreenTest, PaletteAndChangeTracking) {
  EXPECT_TRUE(s.TakeChanged());
  EXPECT_FALSE(s.TakeChanged());
  s.SetPaletteColour(3, 0, 43, 0);
  EXPECT_TRUE(s.TakeChanged());
  s.SetPaletteColour(3, 0, 43, 0);
  EXPECT_FALSE(s.TakeChanged());
  s.SetPaletteColour(4, 99, -5, 20);
  EXPECT_EQ(s.Palette()[4], (Rgb{63, 0, 20}));
  s.SetColour(0, 0);
  s.Plot(1, 1);                  // already black: nothing changed
  EXPECT_TRUE(s.TakeChanged());  // the palette change above
  s.Plot(1, 1);
  EXPECT_FALSE(s.TakeChanged());
}

// The row writers against the same drawing done one clipped Plot at a time, at
// places where cells, boxes and blocks hang over each edge of the screen.
TEST_F(ScreenTest, RowDrawingMatchesPixelByPixelAtTheEdges) {
  const std::pair<int, int> places[] = {{-5, 3}, {636, 20}, {300, -4}, {300, 482}, {-3, -3}, {635, 477}, {0, 7}};
  for (const auto& [x, y] : places) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    auto rows = std::make_unique<Screen>();
    auto dots = std::make_unique<Screen>();
    rows->SetColour(9, 2);
    dots->SetColour(9, 2);
    rows->TextAt(x, y, "Ag");
    for (int sign = 0; sign < 2; ++sign) {
      const FontGlyph& glyph = GlyphOf(static_cast<char32_t>("Ag"[sign]));
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          dots->SetColour((glyph[static_cast<std::size_t>(row)] & (0x80U >> col)) != 0 ? 9 : 2, 2);
          dots->Plot(x + 8 * sign + col, y - 7 + row);
        }
      }
    }
    rows->SetColour(12, 0);
    dots->SetColour(12, 0);
    rows->FilledBox(x + 20, y + 6, x - 2, y + 1);
    for (int py = y + 1; py <= y + 6; ++py) {
      for (int px = x - 2; px <= x + 20; ++px) dots->Plot(px, py);
    }
    rows->Line(x + 30, y, x - 30, y);
    for (int px = x - 30; px <= x + 30; ++px) dots->Plot(px, y);
    // A block saved across the edge keeps black outside the screen.
    rows->SaveBlock(x - 4, y - 4, x + 9, y + 2, 3);
    rows->PutBlock(x + 3, y + 9, 3);
    for (int row = 0; row <= 6; ++row) {
      for (int col = 0; col <= 13; ++col) {
        const int sx = x - 4 + col, sy = y - 4 + row;
        const bool inside = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
        dots->SetColour(inside ? dots->Pixel(sx, sy) : 0, 0);
        dots->Plot(x + 3 + col, y + 9 + row);
      }
    }
    EXPECT_TRUE(rows->Pixels() == dots->Pixels());
  }
  // Writing a row over the same pixels is no change to present.
  s.SetColour(5, 5);
  s.TextAt(40, 40, "Zo");
  s.FilledBox(0, 100, 639, 110);
  EXPECT_TRUE(s.TakeChanged());
  s.TextAt(40, 40, "Zo");
  s.FilledBox(0, 100, 639, 110);
  s.Line(639, 105, 0, 105);
  EXPECT_FALSE(s.TakeChanged());
  s.Line(639, 111, 639, 111);
  EXPECT_TRUE(s.TakeChanged());
}

}  // namespace
}  // namespace zolmer
