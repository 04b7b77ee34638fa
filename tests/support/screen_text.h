// Reading text back from the screen: the cells a text should cover are
// compared with the same text drawn on a fresh screen, so position, colours
// and every sign are checked at once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/font.h"
#include "platform/screen.h"

namespace zolmer::testing {

inline int SignCount(std::string_view text) {
  int count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    NextCodepoint(text, pos);
    ++count;
  }
  return count;
}

// The text with its first cell covering x..x+7 and yBottom-7..yBottom.
inline ::testing::AssertionResult ShowsText(const Screen& screen, int x, int yBottom, int colour, int background,
                                            std::string_view text) {
  auto expected = std::make_unique<Screen>();
  expected->SetColour(colour, background);
  expected->TextAt(x, yBottom, text);
  const int right = x + 8 * SignCount(text);
  for (int py = yBottom - 7; py <= yBottom; ++py) {
    for (int px = x; px < right; ++px) {
      if (screen.Pixel(px, py) != expected->Pixel(px, py)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" differs at (" << px << ", " << py << "): colour " << int{screen.Pixel(px, py)}
               << ", expected " << int{expected->Pixel(px, py)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The same on the text grid: row r, column c.
inline ::testing::AssertionResult ShowsTextAt(const Screen& screen, int row, int column, int colour, int background,
                                              std::string_view text) {
  return ShowsText(screen, 8 * (column - 1), 8 * (row - 1) + 7, colour, background, text);
}

// Whether every pixel of the rectangle, corners included, has the colour.
inline ::testing::AssertionResult AllColour(const Screen& screen, int x1, int y1, int x2, int y2, int colour) {
  for (int py = y1; py <= y2; ++py) {
    for (int px = x1; px <= x2; ++px) {
      if (screen.Pixel(px, py) != colour) {
        return ::testing::AssertionFailure()
               << "(" << px << ", " << py << ") has colour " << int{screen.Pixel(px, py)} << ", expected " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zolmer::testing
