/*
 * Lays out and paints a message box on a frame of 32-bit pixels, and finds which button a point or
 * letter means. LayOutMessageBox wraps the text and fixes each rectangle once; DrawMessageBox and
 * ButtonAt both work from that layout, so what is drawn and what can be clicked agree. Buttons are
 * numbered from 1 throughout, with 0 for none. ConvertScreen overwrites the frame with the
 * station's screen, so it has to come before the box is drawn.
 */
#include "frontends/shared/message_box.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>

#include "platform/font.h"
#include "platform/screen.h"

namespace zolmer {

namespace {

// Counted in signs of 8 pixels, so the widest line of text takes 512 pixels.
constexpr int kMaxColumns = 64;
constexpr int kPad = 12;
constexpr int kTitleHeight = 14;
// Glyphs are 8 pixels high, which leaves 4 between lines.
constexpr int kLineHeight = 12;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 10;
constexpr int kMinButtonWidth = 72;
constexpr int kMinBoxWidth = 200;
constexpr const char* kTitle = "Zolmer";

// Colours are alpha, red, green and blue from the top byte down, with alpha at FF for opaque.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kFace = 0xFFC0C0C0;
constexpr std::uint32_t kShadow = 0xFF808080;
constexpr std::uint32_t kTitleBar = 0xFF000080;
constexpr std::uint32_t kRed = 0xFFC00000;
constexpr std::uint32_t kYellow = 0xFFFFD000;
constexpr std::uint32_t kBlue = 0xFF0040C0;

// Byte offsets of each sign, plus the end.
std::vector<std::size_t> SignStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    starts.push_back(pos);
    NextCodepoint(text, pos);
  }
  // With the end included there is one entry more than there are signs, so the start of sign 65
  // can be looked up in any line that is too long.
  starts.push_back(text.size());
  return starts;
}

// Cuts pieces of at most kMaxColumns signs off the front until the rest fits. An empty line comes
// out as one empty line, which keeps blank lines in the text.
void WrapLine(std::string_view line, std::vector<std::string>& out) {
  while (true) {
    std::vector<std::size_t> starts = SignStarts(line);
    int signs = static_cast<int>(starts.size()) - 1;
    if (signs <= kMaxColumns) {
      out.emplace_back(line);
      return;
    }
    // Break at the last space that keeps the line within the limit, else hard.
    std::size_t cut = starts[kMaxColumns];
    // cut is the start of the first sign that no longer fits. The search includes that place, so a
    // space right after 64 signs still gives a full line.
    std::size_t space = line.rfind(' ', cut);
    // A space at offset 0 is no use as a break, since it would put out an empty line; such a line
    // is cut hard instead.
    if (space != std::string_view::npos && space > 0) {
      out.emplace_back(line.substr(0, space));
      // The space at the break is dropped, so the next line does not start with it.
      line.remove_prefix(space + 1);
    } else {
      out.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
    }
  }
}

// Splits at line feeds, drops a carriage return before one, and wraps each part. The result has at
// least one line, even for empty text, and text ending in a line feed gets an empty last line.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    WrapLine(line, lines);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Drawing on the caller's pixels, which must outlive the canvas and hold a whole screen.
// Everything ends in Set, which ignores points off the screen, so the other methods need no
// clipping of their own.
class Canvas {
 public:
  explicit Canvas(std::vector<std::uint32_t>& pixels) : pixels_(pixels) {}

  void Set(int x, int y, std::uint32_t colour) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
      pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
    }
  }
  void Fill(const BoxRect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) Set(x, y, colour);
    }
  }
  void HLine(int x1, int x2, int y, std::uint32_t colour) {
    for (int x = x1; x <= x2; ++x) Set(x, y, colour);
  }
  void VLine(int x, int y1, int y2, std::uint32_t colour) {
    for (int y = y1; y <= y2; ++y) Set(x, y, colour);
  }
  void Outline(const BoxRect& r, std::uint32_t colour) { Bevel(r, colour, colour); }
  // Top and left in one colour, bottom and right in the other.
  void Bevel(const BoxRect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
    HLine(r.x, r.x + r.w - 1, r.y, topLeft);
    VLine(r.x, r.y, r.y + r.h - 1, topLeft);
    // Drawn after the top and left edges, so the top right and bottom left corners take the second
    // colour.
    HLine(r.x, r.x + r.w - 1, r.y + r.h - 1, bottomRight);
    VLine(r.x + r.w - 1, r.y, r.y + r.h - 1, bottomRight);
  }
  void Dotted(const BoxRect& r, std::uint32_t colour) {
    for (int x = r.x; x < r.x + r.w; x += 2) {
      Set(x, r.y, colour);
      Set(x, r.y + r.h - 1, colour);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
      Set(r.x, y, colour);
      Set(r.x + r.w - 1, y, colour);
    }
  }
  void Glyph(int x, int top, char32_t sign, int scale, std::uint32_t colour) {
    const FontGlyph& glyph = GlyphOf(sign);
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // The highest bit of a row is its leftmost pixel.
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) == 0) continue;
        Fill({x + col * scale, top + row * scale, scale, scale}, colour);
      }
    }
  }
  void Text(int x, int top, std::string_view text, std::uint32_t colour) {
    // NextCodepoint moves pos past the sign it returns, so x grows by 8 for each sign and not for
    // each byte.
    for (std::size_t pos = 0; pos < text.size(); x += 8) Glyph(x, top, NextCodepoint(text, pos), 1, colour);
  }

 private:
  std::vector<std::uint32_t>& pixels_;
};

void DrawIcon(Canvas& canvas, int icon, const BoxRect& area) {
  // For an area at 0 and 32 wide this is 31, which puts the pixels 0 and 31 at -31 and 31, equally
  // far from the centre.
  const int cx2 = 2 * area.x + area.w - 1;  // doubled centre, so even sizes stay symmetric
  const int cy2 = 2 * area.y + area.h - 1;
  const int r2 = area.w - 1;  // doubled radius
  auto inCircle = [&](int x, int y, int shrink) {
    int dx = 2 * x - cx2;
    int dy = 2 * y - cy2;
    // One pixel of shrink takes 2 off the doubled radius, for example 31 to 29.
    int r = r2 - 2 * shrink;
    return dx * dx + dy * dy <= r * r;
  };
  // The warning triangle: apex at the top centre, base along the bottom.
  auto inTriangle = [&](int x, int y, int shrink) {
    int dy = y - area.y - shrink;
    // Half the width grows with the row. In a 32 pixel area without shrink the top row has half =
    // 0 and covers the two middle pixels; the bottom row has 31 * 32 / 64 = 15, so dx may reach 31
    // and all 32 are covered.
    int half = (dy * (area.w - 2 * shrink)) / (2 * (area.h - 2 * shrink));
    int dx = 2 * x - cx2;
    return dy >= 0 && y < area.y + area.h - shrink && dx >= -2 * half - 1 && dx <= 2 * half + 1;
  };
  std::uint32_t fill = kBlue;
  std::uint32_t signColour = kWhite;
  char32_t sign = U'?';
  bool triangle = false;
  switch (icon) {
    case 1:
      fill = kRed;
      sign = U'X';
      break;
    case 2:
      fill = kYellow;
      signColour = kBlack;
      sign = U'!';
      triangle = true;
      break;
    case 3:
      break;
    case 4:
      sign = U'i';
      break;
    default:
      return;
  }
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      bool outer = triangle ? inTriangle(x, y, 0) : inCircle(x, y, 0);
      bool inner = triangle ? inTriangle(x, y, 2) : inCircle(x, y, 1);
      // The inner shape is the outer one made smaller, and the pixels between the two become the
      // black edge.
      if (inner) {
        canvas.Set(x, y, fill);
      } else if (outer) {
        canvas.Set(x, y, kBlack);
      }
    }
  }
  constexpr int kScale = 2;
  // The sign is 16 pixels high and centred; in the triangle it goes 4 lower, where there is more
  // width for it.
  int top = area.y + (area.h - 8 * kScale) / 2 + (triangle ? 4 : 0);
  canvas.Glyph(area.x + (area.w - 8 * kScale) / 2, top, sign, kScale, signColour);
}

}  // namespace

// Empty labels between bars are kept, so a button's number matches its place in the string. Only a
// string that is empty as a whole gives the single label "OK", so there is at least one button.
std::vector<std::string> SplitButtonLabels(std::string_view buttons) {
  std::vector<std::string> labels;
  while (true) {
    std::size_t bar = buttons.find('|');
    labels.emplace_back(buttons.substr(0, bar));
    if (bar == std::string_view::npos) break;
    buttons.remove_prefix(bar + 1);
  }
  if (labels.size() == 1 && labels[0].empty()) labels[0] = "OK";
  return labels;
}

// Works from the inside out: the sizes of text, icon and buttons first, then the frame around them
// centred on the screen, and last the positions inside that frame.
MessageBoxLayout LayOutMessageBox(int icon, std::string_view text, std::string_view buttons) {
  MessageBoxLayout layout;
  layout.icon = icon >= 1 && icon <= 4 ? icon : 0;
  layout.lines = TextLines(text);
  layout.labels = SplitButtonLabels(buttons);

  int textWidth = 0;
  for (const std::string& line : layout.lines) textWidth = std::max(textWidth, 8 * SignCount(line));
  // The gap below the last line is taken off: three lines take 3 * 12 - 4 = 32 pixels, the height
  // of the icon.
  int textHeight = static_cast<int>(layout.lines.size()) * kLineHeight - (kLineHeight - 8);
  int iconWidth = layout.icon != 0 ? kIconSize + kPad : 0;
  int contentHeight = std::max(textHeight, layout.icon != 0 ? kIconSize : 0);

  std::vector<int> widths;
  int buttonsWidth = 0;
  for (const std::string& label : layout.labels) {
    widths.push_back(std::max(kMinButtonWidth, 8 * SignCount(label) + 24));
    // The gap belongs to each button after the first. "Ja" and "Nee" both get the minimum of 72,
    // so the row is 72 + 10 + 72 = 154 wide.
    buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
  }

  int width = std::min(kScreenWidth - 8, std::max({kMinBoxWidth, iconWidth + textWidth, buttonsWidth}) + 2 * kPad);
  // With content 32 high this is 14 + 12 + 32 + 12 + 22 + 12 = 104.
  int height = kTitleHeight + kPad + contentHeight + kPad + kButtonHeight + kPad;
  layout.frame = {(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};

  int contentTop = layout.frame.y + kTitleHeight + kPad;
  layout.iconArea = {layout.frame.x + kPad, contentTop, kIconSize, kIconSize};
  layout.textX = layout.frame.x + kPad + iconWidth;
  // Text lower than the icon is centred beside it: one line of 8 pixels starts 12 below the icon's
  // top.
  layout.textY = contentTop + (contentHeight - textHeight) / 2;

  int x = layout.frame.x + (width - buttonsWidth) / 2;
  int y = contentTop + contentHeight + kPad;
  for (int w : widths) {
    layout.buttons.push_back({x, y, w, kButtonHeight});
    x += w + kButtonGap;
  }
  return layout;
}

// Points in the gaps between buttons give 0, as do those outside the row.
int ButtonAt(const MessageBoxLayout& layout, int x, int y) {
  for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
    if (layout.buttons[i].Contains(x, y)) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Paints from back to front, as each part covers what lies under it. Pass 0 for highlighted or
// pressed when no button is in that state.
void DrawMessageBox(std::vector<std::uint32_t>& frame, const MessageBoxLayout& layout, int highlighted, int pressed) {
  Canvas canvas(frame);
  const BoxRect& f = layout.frame;
  canvas.Fill(f, kFace);
  canvas.Outline(f, kBlack);
  canvas.Bevel({f.x + 1, f.y + 1, f.w - 2, f.h - 2}, kWhite, kShadow);
  BoxRect title{f.x + 2, f.y + 2, f.w - 4, kTitleHeight - 2};
  canvas.Fill(title, kTitleBar);
  canvas.Text(title.x + 4, title.y + (title.h - 8) / 2, kTitle, kWhite);

  if (layout.icon != 0) DrawIcon(canvas, layout.icon, layout.iconArea);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    canvas.Text(layout.textX, layout.textY + static_cast<int>(i) * kLineHeight, layout.lines[i], kBlack);
  }

  for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    BoxRect b = layout.buttons[i];
    bool down = number == pressed;
    if (number == highlighted) {
      canvas.Outline(b, kBlack);
      // The black edge takes the outermost pixel and the button is drawn one smaller on each side,
      // so the highlight stays within the rectangle ButtonAt tests.
      b = {b.x + 1, b.y + 1, b.w - 2, b.h - 2};
    }
    // A pressed button has its light and dark edges exchanged and its label moved one pixel right
    // and down.
    canvas.Bevel(b, down ? kBlack : kWhite, down ? kWhite : kBlack);
    canvas.Bevel({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, down ? kShadow : kFace, down ? kFace : kShadow);
    int shift = down ? 1 : 0;
    const std::string& label = layout.labels[i];
    int labelX = b.x + (b.w - 8 * SignCount(label)) / 2 + shift;
    int labelTop = b.y + (b.h - 8) / 2 + shift;
    canvas.Text(labelX, labelTop, label, kBlack);
    if (number == highlighted) canvas.Dotted({b.x + 4, b.y + 4, b.w - 8, b.h - 8}, kBlack);
  }
}

// Compares the first byte of each label without regard to case. When two labels start with the
// same letter, the first one wins.
int BoxButtonOfLetter(const std::vector<std::string>& labels, char sign) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
  // be, hence the cast to unsigned char.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].empty() && lower(labels[i][0]) == lower(sign)) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The frame must already have at least as many entries as the screen has pixels, because it is
// filled by index and not resized.
void ConvertScreen(const Screen& screen, std::vector<std::uint32_t>& frame) {
  // 0..63 components widened to 0..255, rounded as the PNG writer does.
  auto component = [](std::uint8_t c) { return (std::uint32_t{c} * 255 + 31) / 63; };
  // The palette is converted once into 16 ready colours, leaving one lookup for each pixel. A
  // component of 63 becomes 255 and one of 32 becomes 8191 / 63 = 130.
  std::array<std::uint32_t, 16> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const Rgb p = screen.Shown(static_cast<int>(i));
    rgb[i] = 0xFF000000u | component(p[0]) << 16 | component(p[1]) << 8 | component(p[2]);
  }
  const auto& pixels = screen.Pixels();
  // The mask keeps the index within the 16 entries whatever the upper bits of the pixel hold.
  for (std::size_t i = 0; i < pixels.size(); ++i) frame[i] = rgb[pixels[i] & 15u];
}

}  // namespace zolmer
