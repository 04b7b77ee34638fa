// Reading back what the layout drew: glyph cells as patterns, and the pixels
// a drawing call changed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace zolmer::testing {

// The 3 x 5 signs as the screen should show them, top row first, 'X' set.
inline std::string ExpectedCell(char sign) {
  static const std::map<char, std::string> cells{
      {'0', ".X.X.XX.XX.X.X."}, {'1', "..X.XX..X..X..X"}, {'2', ".X.X.X..X.X.XXX"}, {'3', "XX...X.X...XXX."},
      {'4', "X.XX.XXXX..X..X"}, {'5', "XXXX..XX...XXX."}, {'6', ".X.X..XX.X.X.X."}, {'7', "XXX..X.X.X..X.."},
      {'8', ".X.X.X.X.X.X.X."}, {'9', ".X.X.X.XX..X.X."}, {'a', ".X.X.XXXXX.XX.X"}, {'c', ".XXX..X..X...XX"},
      {'h', "X.XX.XXXXX.XX.X"}, {'p', "XX.X.XXX.X..X.."}, {'t', "XXX.X..X..X..X."}, {'s', ".XXX...X...XXX."},
  };
  return cells.at(sign);
}

// The cell at (x, y): 'X' where the pixel has colour ink, '.' where it is
// black, '?' for anything else (a glyph sets all 15 pixels).
inline std::string CellAt(const Screen& screen, int x, int y, int ink) {
  std::string cell;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int pixel = screen.Pixel(x + col, y + row);
      cell += pixel == ink ? 'X' : pixel == 0 ? '.' : '?';
    }
  }
  return cell;
}

// The text as glyph cells 4 pixels apart from (x, y), each read as a sign
// of the expected font, or '?' when it matches none.
inline std::string ReadSigns(const Screen& screen, int x, int y, int ink, int signs) {
  static const std::string_view known = "0123456789achpts";
  std::string text;
  for (int k = 0; k < signs; ++k) {
    const std::string cell = CellAt(screen, x + 4 * k, y, ink);
    char found = '?';
    for (const char sign : known) {
      if (ExpectedCell(sign) == cell) found = sign;
    }
    text += found;
  }
  return text;
}

struct Bounds {
  int left;
  int top;
  int right;
  int bottom;
  void Add(int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// Pixels that differ between two screens and lie outside the bounds.
inline int ChangedOutside(const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& before, const Screen& after,
                          const Bounds& bounds) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
      if (!inside && before[static_cast<std::size_t>(y * kScreenWidth + x)] != after.Pixel(x, y)) ++count;
    }
  }
  return count;
}

}  // namespace zolmer::testing
