// How the 640 x 480 picture fills a window of any size, nearest neighbour and
// letterboxed, and which parts of it changed, so that a present sends only
// those. Knows nothing of SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/message_box.h"

namespace zolmer {

// Where the picture lies in a window, in window pixels.
struct Letterbox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // The picture pixel under a window pixel; outside the picture, the nearest edge.
  int PictureX(int windowX) const;
  int PictureY(int windowY) const;
};

// The largest picture of the screen's proportions that fits, centred.
Letterbox FitPicture(int windowWidth, int windowHeight);

// The parts of the picture where a and b differ: per band of rows, the span of
// columns that differ; nothing when they are the same.
std::vector<BoxRect> ChangedRects(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// Scales the part r of the picture into a window buffer of 0xAARRGGBB pixels
// (pitch in pixels); returns the window pixels it covers.
BoxRect ScaleInto(const std::vector<std::uint32_t>& picture, const Letterbox& box, const BoxRect& r,
                  std::uint32_t* window, int pitch);

}  // namespace zolmer
