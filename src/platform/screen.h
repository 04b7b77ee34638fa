// The 640 x 480 indexed framebuffer with its 16-entry palette, and every drawing
// and text operation the simulation uses. Both back ends present this buffer, so a
// palette change reaches every pixel drawn in that colour at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zolmer {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextRows = 60;
inline constexpr int kTextColumns = 80;
inline constexpr int kBlockSlots = 64;

using Rgb = std::array<std::uint8_t, 3>;  // 0..63 per component

// One palette value shown as another. The palette (and so the state, its dump
// and the recording's checkpoints) keeps the simulation's own values; only what
// reaches the eye changes, so a player may choose colours that suit their eyes.
struct Recolour {
  Rgb from;
  Rgb to;
};

class Screen {
 public:
  Screen();

  void ClearScreen();
  void SetPaletteColour(int colour, int red, int green, int blue);
  void SetColour(int colour, int background);
  void Plot(int x, int y);
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2);
  void Box(int x1, int y1, int x2, int y2);
  void FilledBox(int x1, int y1, int x2, int y2);
  // Row writers, clipped to the screen: pixels x1..x2 of row y in one colour,
  // and `count` pixels from `row` starting at (x, y).
  void FillRow(int y, int x1, int x2, int colour);
  void WriteRow(int x, int y, const std::uint8_t* row, int count);
  void FloodFill(int x, int y);
  void SaveBlock(int x1, int y1, int x2, int y2, int slot);
  void PutBlock(int x, int y, int slot);
  // The first cell covers x..x+7 and y-7..y.
  void TextAt(int x, int y, std::string_view text);
  void Locate(int row, int column);
  // Writes at the text cursor and moves it on; returns how many bell signs (7)
  // the text held, which the platform rings.
  int Print(std::string_view text);

  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& Pixels() const { return pixels_; }
  const std::array<Rgb, 16>& Palette() const { return palette_; }
  // What colour is shown as: its palette value through the recolouring.
  Rgb Shown(int colour) const;
  void SetRecolouring(std::vector<Recolour> recolouring);
  const std::vector<Recolour>& Recolouring() const { return recolouring_; }
  int BackgroundColour() const { return background_; }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }

  // True once after any pixel or palette change; lets a window present only
  // what changed.
  bool TakeChanged();

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kScreenWidth + x); }
  static bool Inside(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }
  void Set(int x, int y, int colour);
  void DrawSign(int x, int yBottom, char32_t sign);

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  std::array<Rgb, 16> palette_{};
  std::vector<Recolour> recolouring_;
  int colour_ = 15;
  int background_ = 0;
  int currentX_ = 0;
  int currentY_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool changed_ = true;

  struct Block {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
  };
  std::array<Block, kBlockSlots> blocks_{};
  std::vector<std::size_t> fillStack_;
};

}  // namespace zolmer
