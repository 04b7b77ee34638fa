// How big the window opens on a display, how the 640 x 480 picture fills a
// window of any size, nearest neighbour and letterboxed, and which parts of it
// changed, so that a present sends only those. Knows nothing of SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/shared/message_box.h"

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

// The largest picture of the screen's proportions that fits, centred; its
// columns and rows are unevenly wide where the window is no whole multiple.
Letterbox FitPicture(int windowWidth, int windowHeight);

// The picture at the largest whole factor that fits, centred on black. A
// window smaller than the picture shows it unscaled from its top left corner,
// the rest cut off. fill: FitPicture.
Letterbox PlacePicture(int windowWidth, int windowHeight, bool fill);

// What the window manager draws around a window, in pixels.
struct WindowBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

constexpr int kMaxWindowScale = 8;

struct WindowPlacement {
  int scale = 1;
  int x = 0;  // the top left corner of the window's inside, on the desktop
  int y = 0;
  bool reduced = false;  // the scale asked for did not fit
};

// The window on a display whose usable area (the desktop without its panels)
// is `usable`: at the scale asked for (0: none), or the largest one up to
// kMaxWindowScale whose window and borders fit when none was asked for or the
// one asked for does not fit; never below 1. Centred in the usable area; one
// too big for it keeps its top left corner, title bar included, on it.
WindowPlacement PlaceWindow(int askedScale, const BoxRect& usable, const WindowBorders& borders);

// The parts of the picture where a and b differ: per band of rows, the span of
// columns that differ; nothing when they are the same.
std::vector<BoxRect> ChangedRects(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

// A window's buffer of 0xAARRGGBB pixels; pitch in pixels.
struct WindowPixels {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// Scales the part r of the picture into the window, cut at its edges; returns
// the window pixels it covers.
BoxRect ScaleInto(const std::vector<std::uint32_t>& picture, const Letterbox& box, const BoxRect& r,
                  const WindowPixels& window);

}  // namespace zolmer
