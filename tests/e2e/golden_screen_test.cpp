// The start-up screen against its reviewed golden image. Set
// ZOLMER_UPDATE_GOLDEN=1 to write a new golden on purpose; on a mismatch the
// actual screen is kept beside the build for review.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "session/png_writer.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

const std::string kGolden = std::string(ZOLMER_TEST_DATA) + "/e2e/golden/startup.png";

std::vector<png_byte> ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (image.width != kScreenWidth || image.height != kScreenHeight ||
      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  return pixels;
}

TEST(GoldenScreen, StartUpScreenMatchesTheReviewedImage) {
  testing::TestSim t;
  t.Passes(100);  // the first blink phase is on
  std::string err;
  if (std::getenv("ZOLMER_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(t.io->screen, kGolden, err)) << err;
  }
  const std::string actualPath = testing::TempPath("startup_actual.png");
  ASSERT_TRUE(WritePng(t.io->screen, actualPath, err)) << err;
  const std::vector<png_byte> golden = ReadRgb(kGolden);
  const std::vector<png_byte> actual = ReadRgb(actualPath);
  ASSERT_FALSE(golden.empty()) << "cannot read " << kGolden;
  ASSERT_EQ(actual.size(), golden.size());
  std::size_t differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < actual.size(); i += 3) {
    if (actual[i] != golden[i] || actual[i + 1] != golden[i + 1] || actual[i + 2] != golden[i + 2]) {
      if (differing++ == 0) first = i / 3;
    }
  }
  if (differing == 0) {
    std::remove(actualPath.c_str());
  }
  EXPECT_EQ(differing, 0U) << "first at (" << first % kScreenWidth << ", " << first / kScreenWidth
                           << "); actual screen kept in " << actualPath;
}

}  // namespace
}  // namespace zolmer
