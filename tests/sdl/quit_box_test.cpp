// The window's message box answers for the button the click is on, wherever
// the pointer stood when the box opened (the pass's reading of the mouse).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/dispatch.h"
#include "frame/log_failure.h"
#include "frontends/shared/message_box.h"
#include "frontends/window/sdl_platform.h"

namespace zolmer {
namespace {

struct Point {
  int x;
  int y;
};

Point Middle(const BoxRect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// SDL copies the event into its queue, so the local may go; nothing sees the motion until the
// platform reads its events.
void PushMotion(Point p) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = p.x;
  event.motion.y = p.y;
  SDL_PushEvent(&event);
}

void PushButton(Uint32 type, Point p) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = p.x;
  event.button.y = p.y;
  SDL_PushEvent(&event);
}

void PushKeyDown(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.state = SDL_PRESSED;
  SDL_PushEvent(&event);
}

class QuitBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // The drivers have to be named before SDL_Init, which picks the video driver; the dummy ones
    // need no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(QuitBox, AnswersForTheButtonClickedNotTheOneUnderThePointerWhenItOpened) {
  // The order matters: kJa and kNee are used as indexes 0 and 1 into the layout's buttons, and all
  // three into the names below.
  enum Where { kJa, kNee, kElsewhere };
  struct Case {
    int icon;
    std::string_view text;
    Where atOpen;
    Where click;
    int answer;
  };
  for (const Case& c : {
           // Opened over "Ja" and clicked on "Nee", the box must answer 2; an answer taken from
           // the pointer's place at opening would be 1.
           Case{3, kQuitQuestion, kJa, kNee, 2},
           Case{3, kQuitQuestion, kNee, kJa, 1},
           Case{3, kQuitQuestion, kElsewhere, kJa, 1},
           Case{3, kQuitQuestion, kElsewhere, kNee, 2},
           Case{3, kQuitQuestion, kJa, kJa, 1},
           Case{2, kLogFailureQuestion, kJa, kNee, 2},
           Case{2, kLogFailureQuestion, kNee, kJa, 1},
       }) {
    const char* names[] = {"Ja", "Nee", "elsewhere"};
    SCOPED_TRACE(std::string(c.text) + ": pointer on " + names[c.atOpen] + ", click on " + names[c.click]);
    // Laid out from the same icon, text and buttons as the MessageBox call below, so that the
    // clicks aim at the buttons that box shows.
    const MessageBoxLayout layout = LayOutMessageBox(c.icon, c.text, kQuitButtons);
    ASSERT_EQ(layout.buttons.size(), 2u);
    auto point = [&layout](Where w) { return w == kElsewhere ? Point{20, 20} : Middle(layout.buttons[w]); };

    WindowOptions options;
    // At scale 1 the layout's coordinates can be used unchanged as mouse positions in the window.
    options.scale = 1;
    options.mute = true;
    SdlPlatform io(options, 1, Millis{0});
    ASSERT_TRUE(io.Ready()) << io.OpenError();
    const Point open = point(c.atOpen);
    PushMotion(open);
    // Passes until one has taken the pointer where it stands when the box opens.
    for (int pass = 0; pass < 5000 && (io.MouseX() != open.x || io.MouseY() != open.y); ++pass) {
      io.PaceBeforePass();
      io.AdvanceClock(1);
    }
    // The loop also ends when its 5000 passes run out, so the position is checked before the box
    // is opened.
    ASSERT_EQ(io.MouseX(), open.x);
    ASSERT_EQ(io.MouseY(), open.y);

    int looks = 0;
    bool fallback = false;
    io.eventSource = [&](const Platform&, bool boxOpen) {
      if (!boxOpen) return;
      // Only looks with the box open are counted, so the move and click are queued after it has
      // opened, at the first of them.
      if (++looks == 1) {
        PushMotion(point(c.click));
        PushButton(SDL_MOUSEBUTTONDOWN, point(c.click));
        PushButton(SDL_MOUSEBUTTONUP, point(c.click));
      } else if (looks == 30) {
        // The click answered nothing; the box must not stay open for ever.
        fallback = true;
        PushKeyDown(SDLK_ESCAPE);
      }
    };
    EXPECT_EQ(io.MessageBox(c.icon, c.text, 1, kQuitButtons), c.answer);
    // Escape closes the box too and might happen to give the expected answer, so a case that
    // needed it fails here.
    EXPECT_FALSE(fallback);
  }
}

}  // namespace
}  // namespace zolmer
