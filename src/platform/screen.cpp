/*
 * Draws lines, boxes, fills, text and saved blocks into one buffer of colour numbers, and tracks
 * in changed_ whether there is something new to show. Most drawing ends in Set, FillRow or
 * WriteRow, which clip to the screen and raise the flag only when a pixel really differs;
 * FloodFill writes the buffer directly. Plot, lines, boxes and fills leave a current point from
 * which LineTo goes on, while Print has its own text cursor. Colours stay numbers until Shown
 * looks them up in the palette.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/font.h"

namespace zolmer {
namespace {

// The 16 colours a graphics screen starts with, in 0..63 components.
constexpr std::array<Rgb, 16> kDefaultPalette{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// Multiplying by this copies a colour into all eight bytes: 5 becomes 0x0505050505050505. Colours
// are at most 15, so no byte carries into the next.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// For each glyph row byte, a word whose byte i is 0xFF where bit 7 - i is set,
// laid out in memory order so that byte i lands on pixel column i.
std::array<std::uint64_t, 256> MakeGlyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    // For bits 0xA0 columns 0 and 2 become 0xFF and the other six stay 0.
    for (std::size_t col = 0; col < 8; ++col) bytes[col] = (bits & (0x80U >> col)) != 0 ? 0xFF : 0x00;
    // Copying the bytes instead of shifting them keeps the column order on any byte order;
    // DrawSign copies its word out the same way.
    std::memcpy(&masks[bits], bytes.data(), sizeof(std::uint64_t));
  }
  return masks;
}
const std::array<std::uint64_t, 256> kGlyphRowMasks = MakeGlyphRowMasks();

std::uint8_t Component(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 63));
}

}  // namespace

Screen::Screen() : palette_(kDefaultPalette) {}

// Only the pixels, the current point and the text cursor go back to their start. The palette, the
// drawing colours and the saved blocks stay.
void Screen::ClearScreen() {
  pixels_.fill(0);
  currentX_ = 0;
  currentY_ = 0;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

void Screen::SetPaletteColour(int colour, int red, int green, int blue) {
  // A number outside 0..15 is ignored here, whereas SetColour and Shown wrap it.
  if (colour < 0 || colour > 15) return;
  const Rgb value{Component(red), Component(green), Component(blue)};
  auto& entry = palette_[static_cast<std::size_t>(colour)];
  if (entry == value) return;
  entry = value;
  changed_ = true;
}

// Matches by colour value, not by number, so palette entries that look alike are replaced alike.
// The first match wins, and its result is not looked up again.
Rgb Screen::Shown(int colour) const {
  const Rgb& value = palette_[static_cast<std::size_t>(colour & 15)];
  for (const Recolour& r : recolouring_) {
    if (r.from == value) return r.to;
  }
  return value;
}

void Screen::SetRecolouring(std::vector<Recolour> recolouring) {
  recolouring_ = std::move(recolouring);
  changed_ = true;
}

void Screen::SetColour(int colour, int background) {
  // Only the low four bits count: 17 becomes 1 and -1 becomes 15.
  colour_ = colour & 15;
  background_ = background & 15;
}

void Screen::Set(int x, int y, int colour) {
  if (!Inside(x, y)) return;
  auto& pixel = pixels_[(Index(x, y))];
  const auto value = static_cast<std::uint8_t>(colour);
  if (pixel == value) return;
  pixel = value;
  changed_ = true;
}

void Screen::Plot(int x, int y) {
  Set(x, y, colour_);
  // The point moves even when it is off the screen and nothing was drawn, so a following LineTo
  // starts from there.
  currentX_ = x;
  currentY_ = y;
}

void Screen::LineTo(int x, int y) {
  Line(currentX_, currentY_, x, y);
}

// From (0,0) to (3,1) err starts at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1) and (3,1).
void Screen::Line(int x1, int y1, int x2, int y2) {
  if (y1 == y2) {
    // A level line is one row, whichever way it is drawn.
    FillRow(y1, x1, x2, colour_);
    currentX_ = x2;
    currentY_ = y2;
    return;
  }
  // Bresenham over the whole line, both end points drawn.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    Set(x, y, colour_);
    if (x == x2 && y == y2) break;
    // Taken once before either step, so both tests judge the same error; when both hold, the step
    // is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  currentX_ = x2;
  currentY_ = y2;
}

void Screen::Box(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  FillRow(top, left, right, colour_);
  FillRow(bottom, left, right, colour_);
  // The corners belong to the two level rows, so the sides run only between them.
  for (int y = top + 1; y < bottom; ++y) {
    Set(left, y, colour_);
    Set(right, y, colour_);
  }
  currentX_ = x2;
  currentY_ = y2;
}

void Screen::FilledBox(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  // Rows are clipped before the loop so that far-off corners cost no passes; FillRow clips the
  // columns.
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) FillRow(y, left, right, colour_);
  currentX_ = x2;
  currentY_ = y2;
}

void Screen::FillRow(int y, int x1, int x2, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidth - 1);
  // Clipping leaves left beyond right when the whole run lies beside the screen.
  if (left > right) return;
  const auto value = static_cast<std::uint8_t>(colour);
  std::uint8_t* const first = &pixels_[Index(left, y)];
  std::uint8_t* const last = first + (right - left + 1);
  // Most redraws repaint what is already there; only a real change marks the screen.
  std::uint8_t* const differs = std::find_if(first, last, [value](std::uint8_t p) { return p != value; });
  if (differs == last) return;
  // Pixels before differs already hold the value.
  std::fill(differs, last, value);
  changed_ = true;
}

void Screen::WriteRow(int x, int y, const std::uint8_t* row, int count) {
  if (y < 0 || y >= kScreenHeight) return;
  int from = 0;
  // Skips the part of the row left of the screen: with x -3 and count 8, row[3] lands in column 0
  // and five bytes are copied.
  if (x < 0) from = -x;
  const int to = std::min(count, kScreenWidth - x);
  if (from >= to) return;
  std::uint8_t* const target = &pixels_[Index(x + from, y)];
  const auto bytes = static_cast<std::size_t>(to - from);
  if (std::memcmp(target, row + from, bytes) == 0) return;
  std::memcpy(target, row + from, bytes);
  changed_ = true;
}

void Screen::FloodFill(int x, int y) {
  if (!Inside(x, y)) return;
  const std::uint8_t target = pixels_[(Index(x, y))];
  const auto fill = static_cast<std::uint8_t>(colour_);
  // Without this, filled pixels would still match target and the loop would never end. The current
  // point stays where it was.
  if (target == fill) return;
  // Scan-line fill of the 4-connected area; the stack is kept between calls.
  fillStack_.clear();
  fillStack_.push_back(Index(x, y));
  while (!fillStack_.empty()) {
    const std::size_t index = fillStack_.back();
    fillStack_.pop_back();
    const int py = static_cast<int>(index / kScreenWidth);
    int left = static_cast<int>(index % kScreenWidth);
    // Another run may have filled this pixel since it was pushed.
    if (pixels_[(Index(left, py))] != target) continue;
    while (left > 0 && pixels_[(Index(left - 1, py))] == target) --left;
    int right = left;
    while (right + 1 < kScreenWidth && pixels_[(Index(right + 1, py))] == target) ++right;
    for (int px = left; px <= right; ++px) pixels_[(Index(px, py))] = fill;
    for (const int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool match = pixels_[(Index(px, ny))] == target;
        // One entry for each run is enough, since it is widened both ways when popped: matches at
        // columns 2, 3 and 6 push 2 and 6.
        if (match && !inRun) fillStack_.push_back(Index(px, ny));
        inRun = match;
      }
    }
  }
  changed_ = true;
  currentX_ = x;
  currentY_ = y;
}

void Screen::SaveBlock(int x1, int y1, int x2, int y2, int slot) {
  if (slot < 0 || slot >= kBlockSlots) return;
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  Block& block = blocks_[static_cast<std::size_t>(slot)];
  // Both corners belong to the block, so x from 10 to 17 is 8 wide.
  block.width = std::abs(x2 - x1) + 1;
  block.height = std::abs(y2 - y1) + 1;
  block.pixels.assign(static_cast<std::size_t>(block.width * block.height), 0);
  // What lies outside the screen is kept as colour 0.
  const int from = std::max(left, 0), to = std::min(left + block.width, kScreenWidth);
  for (int row = 0; row < block.height; ++row) {
    const int sy = top + row;
    if (sy < 0 || sy >= kScreenHeight || from >= to) continue;
    // With left -2 and width 5, from is 0 and to is 3: three pixels go in at offset 2, behind two
    // columns of 0.
    std::memcpy(&block.pixels[static_cast<std::size_t>(row * block.width + (from - left))], &pixels_[Index(from, sy)],
                static_cast<std::size_t>(to - from));
  }
}

void Screen::PutBlock(int x, int y, int slot) {
  if (slot < 0 || slot >= kBlockSlots) return;
  const Block& block = blocks_[static_cast<std::size_t>(slot)];
  for (int row = 0; row < block.height; ++row) {
    // Every pixel of the block is written, colour 0 included, so nothing underneath shows through.
    WriteRow(x, y + row, &block.pixels[static_cast<std::size_t>(row * block.width)], block.width);
  }
}

void Screen::DrawSign(int x, int yBottom, char32_t sign) {
  const FontGlyph& glyph = GlyphOf(sign);
  // yBottom is the lowest of the eight rows, not the top.
  const int top = yBottom - 7;
  // Each row of eight pixels is ink where the glyph's bit is set and paper
  // elsewhere: one masked word a row instead of eight tests.
  const std::uint64_t ink = kEveryByte * static_cast<std::uint64_t>(colour_);
  const std::uint64_t paper = kEveryByte * static_cast<std::uint64_t>(background_);
  std::array<std::uint8_t, 8> line{};
  for (int row = 0; row < 8; ++row) {
    const std::uint64_t mask = kGlyphRowMasks[glyph[static_cast<std::size_t>(row)]];
    const std::uint64_t word = (ink & mask) | (paper & ~mask);
    std::memcpy(line.data(), &word, sizeof word);
    WriteRow(x, top + row, line.data(), 8);
  }
}

// Leaves the text cursor alone and, unlike Print, draws a bell sign as a glyph.
void Screen::TextAt(int x, int y, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    DrawSign(x, y, NextCodepoint(text, pos));
    x += 8;
  }
}

void Screen::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kTextRows);
  // One column past the last is allowed: it is the full-line state in which Print shows nothing
  // more.
  cursorColumn_ = std::clamp(column, 1, kTextColumns + 1);
}

int Screen::Print(std::string_view text) {
  int bells = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t sign = NextCodepoint(text, pos);
    // Tested before the column, so bells count even when the line is full.
    if (sign == 7) {
      ++bells;
      continue;
    }
    // Signs past the last column are not shown; the cursor stops there.
    if (cursorColumn_ > kTextColumns) continue;
    // Row 2, column 3 gives x 16 and bottom row 15. The row never moves on by itself.
    DrawSign(8 * (cursorColumn_ - 1), 8 * (cursorRow_ - 1) + 7, sign);
    ++cursorColumn_;
  }
  return bells;
}

// Reading clears the flag, so a second call with no change between gives false.
bool Screen::TakeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace zolmer
