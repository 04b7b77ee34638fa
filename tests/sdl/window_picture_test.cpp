#include "platform/sdl/window_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"

namespace zolmer {
namespace {

TEST(WindowPicture, FitsLetterboxedAndMapsTheMouseBack) {
  struct Case {
    int w, h;
    Letterbox box;
  };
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
  const Letterbox twice = FitPicture(1280, 960);
  EXPECT_EQ(twice.PictureX(81), 40);
  EXPECT_EQ(twice.PictureY(499), 249);
}

TEST(WindowPicture, SendsOnlyTheBandsThatChangedAndScalesThemWhole) {
  const std::size_t n = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
  std::vector<std::uint32_t> a(n, 0xFF000000u);
  std::vector<std::uint32_t> b = a;
  EXPECT_TRUE(ChangedRects(a, b).empty());
  b[static_cast<std::size_t>(10 * kScreenWidth + 20)] = 0xFFFFFFFFu;
  b[static_cast<std::size_t>(13 * kScreenWidth + 30)] = 0xFFFFFFFFu;
  b[static_cast<std::size_t>(479 * kScreenWidth + 639)] = 0xFF00FF00u;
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
  const BoxRect r = ScaleInto(b, box, rects[0], window.data(), pitch);
  EXPECT_EQ(r.x, 3 + 40);
  EXPECT_EQ(r.y, 16);
  EXPECT_EQ(r.w, 22);
  EXPECT_EQ(r.h, 16);
  const auto at = [&](int x, int y) { return window[static_cast<std::size_t>(y * pitch + x)]; };
  EXPECT_EQ(at(3 + 40, 20), 0xFFFFFFFFu);
  EXPECT_EQ(at(3 + 41, 21), 0xFFFFFFFFu);
  EXPECT_EQ(at(3 + 42, 20), 0xFF000000u);
  EXPECT_EQ(at(3 + 39, 20), 7u);
  EXPECT_EQ(at(3 + 40, 15), 7u);
}

}  // namespace
}  // namespace zolmer
