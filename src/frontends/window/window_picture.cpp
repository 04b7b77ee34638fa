/*
 * Maps between a 640 x 480 picture and window pixels in integer arithmetic. A placement yields a
 * Letterbox; ScaleInto uses it to copy picture pixels out to the window, and PictureX and PictureY
 * use it to turn window positions back into picture pixels. ChangedRects compares two pictures and
 * yields rectangles in picture pixels, the form ScaleInto takes. Nothing is kept between calls.
 */
#include "frontends/window/window_picture.h"

#include <algorithm>
#include <cstddef>

#include "platform/screen.h"

namespace zolmer {

namespace {

// One text row: the clock, a label or a number window changes within one.
constexpr int kBandRows = 8;

// The first window pixel whose picture pixel is at or after p, along a side
// of `length` window pixels.
int FirstCovering(int p, int length, int pictureLength) {
  // Division rounded up, the inverse of the rounding down in ScaleInto. With 640 columns over 960
  // window pixels, p = 1 gives 2: window pixel 1 still shows column 0. Neighbouring parts
  // therefore meet without gap or overlap.
  return (p * length + pictureLength - 1) / pictureLength;
}

}  // namespace

int Letterbox::PictureX(int windowX) const {
  // A default Letterbox has no width, which would divide by zero below.
  if (w <= 0) return 0;
  return std::clamp((windowX - x) * kScreenWidth / w, 0, kScreenWidth - 1);
}

int Letterbox::PictureY(int windowY) const {
  if (h <= 0) return 0;
  return std::clamp((windowY - y) * kScreenHeight / h, 0, kScreenHeight - 1);
}

Letterbox FitPicture(int windowWidth, int windowHeight) {
  Letterbox box;
  // Compares the proportions by cross-multiplying, so nothing is rounded. A 1000 x 600 window
  // takes the other branch: 800 x 600, with x = 100.
  if (windowWidth * kScreenHeight <= windowHeight * kScreenWidth) {
    box.w = windowWidth;
    box.h = windowWidth * kScreenHeight / kScreenWidth;
  } else {
    box.h = windowHeight;
    box.w = windowHeight * kScreenWidth / kScreenHeight;
  }
  box.x = (windowWidth - box.w) / 2;
  box.y = (windowHeight - box.h) / 2;
  return box;
}

Letterbox PlacePicture(int windowWidth, int windowHeight, bool fill) {
  if (fill) return FitPicture(windowWidth, windowHeight);
  // A window smaller than the picture divides to 0, hence the lower bound of 1.
  const int factor = std::max(1, std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight));
  Letterbox box;
  box.w = kScreenWidth * factor;
  box.h = kScreenHeight * factor;
  box.x = std::max(0, (windowWidth - box.w) / 2);
  box.y = std::max(0, (windowHeight - box.h) / 2);
  return box;
}

WindowPlacement PlaceWindow(int askedScale, const BoxRect& usable, const WindowBorders& borders) {
  const int roomW = usable.w - borders.left - borders.right;
  const int roomH = usable.h - borders.top - borders.bottom;
  // The room can be below one picture, or even negative, after the borders; the clamp still yields
  // 1.
  const int fitting = std::clamp(std::min(roomW / kScreenWidth, roomH / kScreenHeight), 1, kMaxWindowScale);
  WindowPlacement place;
  place.scale = askedScale > 0 ? std::min(askedScale, fitting) : fitting;
  place.reduced = askedScale > place.scale;
  const int outerW = kScreenWidth * place.scale + borders.left + borders.right;
  const int outerH = kScreenHeight * place.scale + borders.top + borders.bottom;
  place.x = usable.x + std::max(0, (usable.w - outerW) / 2) + borders.left;
  place.y = usable.y + std::max(0, (usable.h - outerH) / 2) + borders.top;
  return place;
}

std::vector<BoxRect> ChangedRects(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::vector<BoxRect> rects;
  for (int top = 0; top < kScreenHeight; top += kBandRows) {
    // Starts crossed, so a band without differences fails the test after the loops and adds no
    // rectangle.
    int left = kScreenWidth;
    int right = -1;
    for (int y = top; y < std::min(top + kBandRows, kScreenHeight); ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) {
        if (a[row + static_cast<std::size_t>(x)] != b[row + static_cast<std::size_t>(x)]) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    if (right >= left) rects.push_back({left, top, right - left + 1, std::min(kBandRows, kScreenHeight - top)});
  }
  return rects;
}

BoxRect ScaleInto(const std::vector<std::uint32_t>& picture, const Letterbox& box, const BoxRect& r,
                  const WindowPixels& window) {
  // In pixels of the scaled picture, cut where the window ends.
  const int x0 = FirstCovering(r.x, box.w, kScreenWidth);
  const int x1 = std::min(FirstCovering(r.x + r.w, box.w, kScreenWidth), window.width - box.x);
  const int y0 = FirstCovering(r.y, box.h, kScreenHeight);
  const int y1 = std::min(FirstCovering(r.y + r.h, box.h, kScreenHeight), window.height - box.y);
  // Also catches a box without width or height, before the loops divide by it.
  if (x1 <= x0 || y1 <= y0) return {box.x + x0, box.y + y0, 0, 0};
  for (int wy = y0; wy < y1; ++wy) {
    const std::size_t source = static_cast<std::size_t>(wy * kScreenHeight / box.h) * kScreenWidth;
    // Rows are pitch apart, not width; box.x is already added, so wx counts from the picture's
    // left edge.
    std::uint32_t* out = window.pixels + static_cast<std::ptrdiff_t>(box.y + wy) * window.pitch + box.x;
    for (int wx = x0; wx < x1; ++wx) out[wx] = picture[source + static_cast<std::size_t>(wx * kScreenWidth / box.w)];
  }
  return {box.x + x0, box.y + y0, x1 - x0, y1 - y0};
}

}  // namespace zolmer
