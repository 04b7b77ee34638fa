/*
 * Checks the arithmetic that puts the 640 x 480 picture into a window, with plain numbers and
 * pixel vectors and no window opened. A box is computed from the window's size, and the same box
 * then serves both ways: for scaling picture pixels out and for mapping window points back in. The
 * tests therefore compare boxes first and then what is mapped or drawn through them. Opening
 * position and changed areas are checked separately, the changed areas being fed on into the
 * scaler.
 */
#include "frontends/window/window_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace zolmer {
namespace {

TEST(WindowPicture, FitsLetterboxedAndMapsTheMouseBack) {
  struct Case {
    int w, h;
    Letterbox box;
  };
  // The tighter side sets the size, rounded down, and the spare room is halved. At 900 x 500 the
  // height limits: 500 * 640 / 480 gives 666, and (900 - 666) / 2 gives x = 117.
  for (const Case& c :
       {Case{1280, 960, {0, 0, 1280, 960}}, Case{900, 500, {117, 0, 666, 500}}, Case{640, 1000, {0, 260, 640, 480}}}) {
    SCOPED_TRACE(c.w);
    const Letterbox box = FitPicture(c.w, c.h);
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y);
    EXPECT_EQ(box.w, c.box.w);
    EXPECT_EQ(box.h, c.box.h);
    // The letterbox bars map to the nearest edge.
    EXPECT_EQ(box.PictureX(0), 0);
    EXPECT_EQ(box.PictureY(c.h - 1), kScreenHeight - 1);
  }
  // At factor 2 two window pixels share one picture pixel, and the odd one rounds down: 81 / 2 is
  // 40, 499 / 2 is 249.
  const Letterbox twice = FitPicture(1280, 960);
  EXPECT_EQ(twice.PictureX(81), 40);
  EXPECT_EQ(twice.PictureY(499), 249);
}

// How many window pixels wide each picture column is, from the mapping back.
std::vector<int> ColumnWidths(const Letterbox& box) {
  std::vector<int> widths(kScreenWidth, 0);
  // Only the box is walked. The bars map to the edge columns and would inflate the first and last
  // counts.
  for (int wx = box.x; wx < box.x + box.w; ++wx) ++widths[static_cast<std::size_t>(box.PictureX(wx))];
  return widths;
}

TEST(WindowPicture, DrawsAtAWholeFactorCentredOrFillsWithFill) {
  struct Case {
    int w, h;
    bool fill;
    Letterbox box;
  };
  // Without fill the factor is the smaller whole quotient, but at least 1: for 2000 x 1500 both
  // sides give 3.125, so 3, and 80 and 60 spare pixels halve to 40 and 30. A side too small for
  // the picture starts at 0, never at a negative offset.
  const Case cases[] = {
      {1000, 800, false, {180, 160, 640, 480}},   // factor 1, the rest black
      {1920, 1080, false, {320, 60, 1280, 960}},  // full screen on a common display
      {1366, 768, false, {363, 144, 640, 480}},
      {1280, 960, false, {0, 0, 1280, 960}},
      {2000, 1500, false, {40, 30, 1920, 1440}},
      {600, 400, false, {0, 0, 640, 480}},  // too small: unscaled, cut on the right and at the bottom
      {600, 700, false, {0, 110, 640, 480}},
      {1000, 800, true, {0, 25, 1000, 750}},  // --fill: as large as the window allows
      {1920, 1080, true, {240, 0, 1440, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.fill ? " fill" : ""));
    const Letterbox box = PlacePicture(c.w, c.h, c.fill);
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y);
    EXPECT_EQ(box.w, c.box.w);
    EXPECT_EQ(box.h, c.box.h);
    // A filled box has no whole factor in general, so its columns may differ in width.
    if (c.fill) continue;
    // Every column as wide as every other.
    const std::vector<int> widths = ColumnWidths(box);
    EXPECT_EQ(std::count(widths.begin(), widths.end(), box.w / kScreenWidth), kScreenWidth);
  }
  // What --fill keeps: at 1000 px, 360 columns of 2 px and 280 of 1 px.
  const std::vector<int> uneven = ColumnWidths(PlacePicture(1000, 800, true));
  // The two counts account for everything: 360 + 280 is 640 columns, and 360 * 2 + 280 is 1000
  // window pixels.
  EXPECT_EQ(std::count(uneven.begin(), uneven.end(), 2), 360);
  EXPECT_EQ(std::count(uneven.begin(), uneven.end(), 1), 280);
}

TEST(WindowPicture, MapsAWindowPointBackToTheScreenPixelInEitherMode) {
  struct Case {
    int w, h;
    bool fill;
    int wx, wy;
    int x, y;
  };
  // The offset comes off before the division. In the filled 1000 x 800 window, 376 * 640 / 1000
  // gives 240 and (262 - 25) * 480 / 750 gives 151. The two points around 320 + 2 * 196 test both
  // sides of a column's edge: one more is still column 196, one less is already 195.
  const Case cases[] = {
      {1000, 800, false, 180 + 196, 160 + 102, 196, 102},
      {1000, 800, false, 179, 159, 0, 0},  // on the black bars: the nearest edge
      {1000, 800, false, 999, 799, 639, 479},
      {1920, 1080, false, 320 + 2 * 196 + 1, 60 + 2 * 102 + 1, 196, 102},
      {1920, 1080, false, 320 + 2 * 196 - 1, 60 + 2 * 102 - 1, 195, 101},
      {600, 400, false, 599, 399, 599, 399},
      {1000, 800, true, 180 + 196, 160 + 102, 240, 151},
      {1920, 1080, true, 240 + 1439, 1079, 639, 479},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.fill ? " fill" : "") + " at " +
                 std::to_string(c.wx) + ", " + std::to_string(c.wy));
    const Letterbox box = PlacePicture(c.w, c.h, c.fill);
    EXPECT_EQ(box.PictureX(c.wx), c.x);
    EXPECT_EQ(box.PictureY(c.wy), c.y);
  }
}

// An asked scale of 0 leaves the choice to the display; any other is an upper limit, and reduced
// is set only when the result falls below it.
TEST(WindowPicture, OpensAtTheLargestScaleThatFitsTheDisplay) {
  struct Case {
    const char* what;
    int asked;
    BoxRect usable;
    WindowBorders borders;
    WindowPlacement place;
  };
  // The first number is the top border. The frame counts towards the fit and the centring, while x
  // and y are those of the picture area inside it: at 1920 x 1040, scale 2 needs 960 + 32 = 992
  // rows, so y is (1040 - 992) / 2 + 30 = 54. Where there is no room to spare, the frame starts at
  // the usable area's corner, which gives 2, 30.
  const WindowBorders frame{30, 2, 2, 2};
  const Case cases[] = {
      {"1366 x 768 with a panel", 0, {0, 0, 1366, 740}, frame, {1, 363, 144, false}},
      {"1366 x 768, --scale 2", 2, {0, 0, 1366, 740}, frame, {1, 363, 144, true}},
      {"1920 x 1080", 0, {0, 0, 1920, 1040}, frame, {2, 320, 54, false}},
      {"1920 x 1080, --scale 3", 3, {0, 0, 1920, 1040}, frame, {2, 320, 54, true}},
      {"1920 x 1080, --scale 1", 1, {0, 0, 1920, 1040}, frame, {1, 640, 294, false}},
      {"a panel at the top", 0, {0, 40, 1920, 1040}, frame, {2, 320, 94, false}},
      {"the second of two displays", 0, {1920, 0, 1280, 1024}, {}, {2, 1920, 32, false}},
      {"a frame that just fits", 0, {0, 0, 1300, 1000}, {40, 0, 0, 0}, {2, 10, 40, false}},
      {"a frame one pixel too high", 0, {0, 0, 1300, 1000}, {41, 0, 0, 0}, {1, 330, 280, false}},
      {"no frame known", 0, {0, 0, 1280, 960}, {}, {2, 0, 0, false}},
      {"3840 x 2160", 0, {0, 0, 3840, 2160}, {}, {4, 640, 120, false}},
      {"no more than 8", 0, {0, 0, 10000, 8000}, {}, {8, 2440, 2080, false}},
      {"--scale 8 on a large one", 8, {0, 0, 10000, 8000}, {}, {8, 2440, 2080, false}},
      {"smaller than one scale", 0, {0, 0, 600, 400}, frame, {1, 2, 30, false}},
      {"--scale 2 on one smaller", 2, {0, 0, 600, 400}, frame, {1, 2, 30, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement place = PlaceWindow(c.asked, c.usable, c.borders);
    EXPECT_EQ(place.scale, c.place.scale);
    EXPECT_EQ(place.x, c.place.x);
    EXPECT_EQ(place.y, c.place.y);
    EXPECT_EQ(place.reduced, c.place.reduced);
  }
}

TEST(WindowPicture, ScalesNothingOutsideAWindowSmallerThanThePicture) {
  const std::size_t n = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  std::vector<std::uint32_t> picture(n, 0xFF0000FFu);
  const int w = 600;
  const int h = 400;
  // One pixel more in the buffer on each side, to see that nothing is written there.
  const int pitch = w + 1;
  // The value 7 marks pixels never written, as it differs from the picture's colour. The pitch
  // counts pixels, not bytes.
  std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * (h + 1), 7u);
  const Letterbox box = PlacePicture(w, h, false);
  const BoxRect r = ScaleInto(picture, box, {0, 0, kScreenWidth, kScreenHeight}, {window.data(), pitch, w, h});
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
  const auto at = [&](int x, int y) { return window[static_cast<std::size_t>(y * pitch + x)]; };
  EXPECT_EQ(at(0, 0), 0xFF0000FFu);
  EXPECT_EQ(at(w - 1, h - 1), 0xFF0000FFu);
  EXPECT_EQ(at(w, 10), 7u);
  EXPECT_EQ(at(10, h), 7u);
  // A part wholly in what is cut off covers nothing.
  const BoxRect gone = ScaleInto(picture, box, {610, 8, 20, 8}, {window.data(), pitch, w, h});
  // Column 610 lies past the window's 600, so the width may come out negative as well as zero; a
  // caller has to test for both.
  EXPECT_LE(gone.w, 0);
}

TEST(WindowPicture, SendsOnlyTheBandsThatChangedAndScalesThemWhole) {
  const std::size_t n = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  std::vector<std::uint32_t> a(n, 0xFF000000u);
  std::vector<std::uint32_t> b = a;
  EXPECT_TRUE(ChangedRects(a, b).empty());
  b[static_cast<std::size_t>(10 * kScreenWidth + 20)] = 0xFFFFFFFFu;
  b[static_cast<std::size_t>(13 * kScreenWidth + 30)] = 0xFFFFFFFFu;
  b[static_cast<std::size_t>(479 * kScreenWidth + 639)] = 0xFF00FF00u;
  // Changes are gathered in bands of 8 rows. Rows 10 and 13 share the band from 8 to 15, as one
  // rectangle spanning columns 20 to 30, hence 11 wide; row 479 falls in the band that starts at
  // 472.
  const std::vector<BoxRect> rects = ChangedRects(a, b);
  ASSERT_EQ(rects.size(), 2U);
  EXPECT_EQ(rects[0].x, 20);
  EXPECT_EQ(rects[0].y, 8);
  EXPECT_EQ(rects[0].w, 11);
  EXPECT_EQ(rects[0].h, 8);
  EXPECT_EQ(rects[1].x, 639);
  EXPECT_EQ(rects[1].y, 472);

  // Scaled by 2 into a window with a 3-pixel bar on the left: the changed
  // pixel covers 2 x 2 window pixels, and nothing outside the part is written.
  const Letterbox box{3, 0, 1280, 960};
  const int pitch = 1290;
  std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * 960, 7u);
  // Only the first rectangle is drawn: x is 3 + 2 * 20, y is 2 * 8, and 11 x 8 doubles to 22 x 16.
  const BoxRect r = ScaleInto(b, box, rects[0], {window.data(), pitch, pitch, 960});
  EXPECT_EQ(r.x, 3 + 40);
  EXPECT_EQ(r.y, 16);
  EXPECT_EQ(r.w, 22);
  EXPECT_EQ(r.h, 16);
  const auto at = [&](int x, int y) { return window[static_cast<std::size_t>(y * pitch + x)]; };
  EXPECT_EQ(at(3 + 40, 20), 0xFFFFFFFFu);
  EXPECT_EQ(at(3 + 41, 21), 0xFFFFFFFFu);
  // Column 21 did not change but lies within the rectangle, so it is written too, in black; the
  // pixels just left of and above the rectangle keep their 7.
  EXPECT_EQ(at(3 + 42, 20), 0xFF000000u);
  EXPECT_EQ(at(3 + 39, 20), 7u);
  EXPECT_EQ(at(3 + 40, 15), 7u);
}

}  // namespace
}  // namespace zolmer
