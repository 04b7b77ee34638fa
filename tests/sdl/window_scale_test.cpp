// The window on the dummy video driver, whose one display is 1024 x 768: it
// opens at a scale that fits, and in a window resized to no whole multiple the
// picture stands whole-factor on black, a click reaching the screen pixel under
// it; with --fill as before.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontends/window/sdl_platform.h"
#include "frontends/window/window.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;

class WindowScale : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("zolmer_scale_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.mute = true;
    options.speed = 50;
    options.seedGiven = true;
    options.seed = 7;
    options.logPath = (dir / "ZOLMER.LOG").string();
    options.version = "test";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  fs::path dir;
  WindowOptions options;
};

TEST_F(WindowScale, OpensAtAScaleThatFitsTheDisplay) {
  struct Case {
    int asked;
    const char* said;  // under --verbose
  };
  const Case cases[] = {
      {0, ""},
      {1, ""},
      {3, "--scale 3 does not fit the display (1024 x 768 usable); the window opens at scale 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    ASSERT_EQ(usable.w, 1024);
    ASSERT_EQ(usable.h, 768);
    options.scale = c.asked;
    options.verbose = true;
    testing::internal::CaptureStderr();
    int w = 0;
    int h = 0;
    {
      SdlPlatform io(options, 1, std::nullopt);
      ASSERT_TRUE(io.Ready()) << io.OpenError();
      SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    SDL_Quit();
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(said, c.said);
  }
}

// Run in a window resized to 1000 x 800: what the window shows when the click
// goes in, and the recording's line for the click.
struct ResizedRun {
  int status = -1;
  bool barsBlack = true;
  bool pictureDrawn = false;
  std::string hold;
};

ResizedRun ClickInAResizedWindow(const WindowOptions& options, const fs::path& recording, const Letterbox& box, int wx,
                                 int wy) {
  ResizedRun run;
  int step = 0;
  Millis at = 0;
  run.status = RunWindow(options, [&](const Platform& io, bool boxOpen) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (boxOpen) {
      if (step == 4) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "j");
        SDL_PushEvent(&text);
        step = 5;
      }
      return;
    }
    // Each step a while after the one before, so that passes and presents come between.
    if (step > 0 && io.Clock() - at < 300) return;
    at = io.Clock();
    SDL_Event event{};
    switch (step) {
      case 0:
        SDL_SetWindowSize(window, 1000, 800);
        break;
      case 1:
      case 2:
        event.type = step == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = step == 1 ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = wx;
        event.button.y = wy;
        SDL_PushEvent(&event);
        break;
      case 3: {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr || surface->w != 1000 || surface->h != 800) {
          run.barsBlack = false;
          break;
        }
        for (int y = 0; y < surface->h; ++y) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
          for (int x = 0; x < surface->w; ++x) {
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            const bool black = (row[x] & 0xFFFFFFu) == 0;
            if (!inside && !black) run.barsBlack = false;
            if (inside && !black) run.pictureDrawn = true;
          }
        }
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_END;
        event.key.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        break;
      }
      default:
        return;
    }
    ++step;
  });
  std::ifstream in(recording);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("hold left")) run.hold = line;
  }
  return run;
}

TEST_F(WindowScale, AResizedWindowShowsAWholeFactorOnBlackAndTakesClicksWhereTheyAre) {
  options.scale = 1;
  // Box 18's number window, at factor 1 centred in 1000 x 800.
  const ResizedRun run = ClickInAResizedWindow(options, dir / "ZOLMER.REC", {180, 160, 640, 480}, 180 + 196, 160 + 102);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.barsBlack);
  EXPECT_TRUE(run.pictureDrawn);
  EXPECT_EQ(run.hold, "hold left 196 102");
}

TEST_F(WindowScale, WithFillThePictureFillsTheWindowAndClicksMapThroughIt) {
  options.scale = 1;
  options.fill = true;
  // 1000 x 750 from y = 25: the same window point is another screen pixel.
  const ResizedRun run = ClickInAResizedWindow(options, dir / "ZOLMER.REC", {0, 25, 1000, 750}, 180 + 196, 160 + 102);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.barsBlack);
  EXPECT_TRUE(run.pictureDrawn);
  EXPECT_EQ(run.hold, "hold left 240 151");
}

}  // namespace
}  // namespace zolmer
