// Without a sound device the window still holds the clock for every tone, as
// the headless back end does, so a run keeps its timing on a silent machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontends/headless/headless_platform.h"
#include "frontends/window/sdl_platform.h"

namespace zolmer {
namespace {

TEST(SilentTone, ToneKeepsItsLengthOnTheClockWithoutADevice) {
  // SDL's dummy display, and ALSA pointed at a card that does not exist.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CARD", "99", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    WindowOptions options;
    SdlPlatform window(options, 1, std::nullopt);
    ASSERT_TRUE(window.Ready()) << window.OpenError();
    HeadlessPlatform headless(1);
    const Millis windowStart = window.Clock();
    const Millis headlessStart = headless.Clock();
    window.Tone(1000, 3);
    headless.Tone(1000, 3);
    EXPECT_GT(headless.Clock() - headlessStart, 0);
    EXPECT_EQ(window.Clock() - windowStart, headless.Clock() - headlessStart);
  }
  SDL_Quit();
}

}  // namespace
}  // namespace zolmer
