// The parts of the drawn message box that both window back ends share.
#include "frontends/shared/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace zolmer {
namespace {

TEST(MessageBoxTest, BoxButtonOfLetterMatchesFirstSignAnyCase) {
  const std::vector<std::string> labels = {"Ja", "Nee"};
  EXPECT_EQ(BoxButtonOfLetter(labels, 'j'), 1);
  EXPECT_EQ(BoxButtonOfLetter(labels, 'J'), 1);
  EXPECT_EQ(BoxButtonOfLetter(labels, 'n'), 2);
  EXPECT_EQ(BoxButtonOfLetter(labels, 'a'), 0);
  EXPECT_EQ(BoxButtonOfLetter({"", "Opnieuw", "Ok"}, 'o'), 2);
}

// Palette components of 0..63 widen to 0..255 with rounding; a later palette
// change reaches every pixel of that colour.
TEST(MessageBoxTest, ConvertScreenGoesThroughTheCurrentPalette) {
  Screen screen;
  screen.ClearScreen();
  screen.SetPaletteColour(3, 63, 0, 31);
  screen.SetColour(3, 0);
  screen.Plot(5, 2);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  ConvertScreen(screen, frame);
  const std::size_t at = 2 * static_cast<std::size_t>(kScreenWidth) + 5;
  EXPECT_EQ(frame[at], 0xFFFF007Du);
  screen.SetPaletteColour(3, 0, 63, 1);
  ConvertScreen(screen, frame);
  EXPECT_EQ(frame[at], 0xFF00FF04u);
  EXPECT_EQ(frame[at + 1], frame[0]);
}

}  // namespace
}  // namespace zolmer
