// The modal message box drawn over a window back end's frame: its layout, and
// its drawing into a 640 x 480 RGB frame. Shared by the window and the browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolmer {

class Screen;

// The screen through its current palette into frame pixels (0xAARRGGBB), the
// picture both window back ends show; `frame` holds 640 x 480 entries.
void ConvertScreen(const Screen& screen, std::vector<std::uint32_t>& frame);

struct BoxRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct MessageBoxLayout {
  int icon = 0;  // 0 when the icon number has no picture
  BoxRect frame;
  BoxRect iconArea;
  int textX = 0;
  int textY = 0;  // top of the first line
  std::vector<std::string> lines;
  std::vector<std::string> labels;
  std::vector<BoxRect> buttons;
};

// Labels split on the bar sign; an empty list gives one "OK".
std::vector<std::string> SplitButtonLabels(std::string_view buttons);

MessageBoxLayout LayOutMessageBox(int icon, std::string_view text, std::string_view buttons);

// The button (from 1) under the point, 0 when none.
int ButtonAt(const MessageBoxLayout& layout, int x, int y);

// The first button (from 1) whose label starts with the sign, either case; 0 when none.
int BoxButtonOfLetter(const std::vector<std::string>& labels, char sign);

// Frame pixels are 0xAARRGGBB, row by row.
void DrawMessageBox(std::vector<std::uint32_t>& frame, const MessageBoxLayout& layout, int highlighted, int pressed);

}  // namespace zolmer
