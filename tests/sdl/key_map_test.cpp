/*
 * Pins how SDL key codes, modifiers and UTF-8 text become the simulation's key strings, the
 * fullscreen toggle and message box actions. The functions are called directly with plain values,
 * so no window or event queue is needed. Key-down and text input divide the keyboard between them,
 * and an empty string means that route has nothing to pass on. One key can have several meanings:
 * Return is a carriage return for the simulation and a choice in a box, but with Alt it is
 * neither.
 */
#include "frontends/window/key_map.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace zolmer {
namespace {

struct KeyCase {
  SDL_Keycode key;
  Uint16 mod;
  std::string expected;
};

TEST(KeyMapTest, KeyDownGivesReadKeyForm) {
  const KeyCase cases[] = {
      {SDLK_F1, KMOD_NONE, ScanKey(kScanF1)},
      {SDLK_F5, KMOD_NONE, ScanKey(kScanF5)},
      {SDLK_F10, KMOD_NONE, ScanKey(kScanF10)},
      {SDLK_F3, KMOD_SHIFT, ScanKey(kScanF3)},
      {SDLK_HOME, KMOD_NONE, ScanKey(kScanHome)},
      {SDLK_UP, KMOD_NONE, ScanKey(kScanUp)},
      {SDLK_PAGEUP, KMOD_NONE, ScanKey(kScanPgUp)},
      {SDLK_END, KMOD_NONE, ScanKey(kScanEnd)},
      {SDLK_DOWN, KMOD_NONE, ScanKey(kScanDown)},
      {SDLK_PAGEDOWN, KMOD_NONE, ScanKey(kScanPgDn)},
      {SDLK_LEFT, KMOD_NONE, ScanKey(75)},
      {SDLK_RIGHT, KMOD_NONE, ScanKey(77)},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      // Keypad as cursor keys only with Num Lock off; with it on the digit comes as text.
      {SDLK_KP_1, KMOD_NONE, ScanKey(kScanEnd)},
      {SDLK_KP_8, KMOD_NONE, ScanKey(kScanUp)},
      {SDLK_KP_1, KMOD_NUM, ""},
      // Signs arrive as text input; reporting them here too would double them.
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_SLASH, KMOD_NONE, ""},
      {SDLK_PERIOD, KMOD_NONE, ""},
      {SDLK_0, KMOD_NONE, ""},
      {SDLK_SPACE, KMOD_NONE, ""},
      {SDLK_ESCAPE, KMOD_NONE, ""},
      {SDLK_F11, KMOD_NONE, ""},
      {SDLK_F12, KMOD_NONE, ""},
      {SDLK_RETURN, KMOD_LALT, ""},
  };
  for (const KeyCase& c : cases) {
    // The rows have no names, so the message prints the code and modifier to find a failing one;
    // the remaining rows are still checked.
    EXPECT_EQ(SimKeyOfKeyDown(c.key, c.mod), c.expected) << "key " << c.key << " mod " << c.mod;
  }
}

TEST(KeyMapTest, FullscreenToggleIsF11OrAltEnter) {
  EXPECT_TRUE(IsFullscreenToggle(SDLK_F11, KMOD_NONE));
  // The key-down table expects an empty string for this same chord, so switching to fullscreen
  // does not also enter a carriage return.
  EXPECT_TRUE(IsFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullscreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullscreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullscreenToggle(SDLK_F10, KMOD_NONE));
}

TEST(KeyMapTest, TextKeepsPrintableAsciiOnly) {
  EXPECT_EQ(SimKeysOfText("/"), "/");
  EXPECT_EQ(SimKeysOfText("]"), "]");
  EXPECT_EQ(SimKeysOfText(" "), " ");
  EXPECT_EQ(SimKeysOfText("k7"), "k7");
  EXPECT_EQ(SimKeysOfText("\xC3\xA9"), "");          // é
  // The euro sign is three bytes, all above 0x7F; they are dropped while the signs on both sides
  // stay, in order.
  EXPECT_EQ(SimKeysOfText("a\xE2\x82\xAC."), "a.");  // a€.
  // Delete (0x7F) and Escape (0x1B) are ASCII but not printable; the tilde, 0x7E, is the last sign
  // that is kept.
  EXPECT_EQ(SimKeysOfText("\x7F\x1B~"), "~");
}

TEST(KeyMapTest, BoxKeys) {
  struct BoxCase {
    SDL_Keycode key;
    Uint16 mod;
    BoxKey expected;
  };
  // Shift turns Tab round, and Alt+Enter has to give kNone or the fullscreen toggle would also
  // answer the box.
  const BoxCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, BoxKey::kChoose},  {SDLK_KP_ENTER, KMOD_NONE, BoxKey::kChoose},
      {SDLK_ESCAPE, KMOD_NONE, BoxKey::kCancel},  {SDLK_RIGHT, KMOD_NONE, BoxKey::kNext},
      {SDLK_LEFT, KMOD_NONE, BoxKey::kPrevious},  {SDLK_TAB, KMOD_NONE, BoxKey::kNext},
      {SDLK_TAB, KMOD_LSHIFT, BoxKey::kPrevious}, {SDLK_RETURN, KMOD_LALT, BoxKey::kNone},
      {SDLK_j, KMOD_NONE, BoxKey::kNone},         {SDLK_END, KMOD_NONE, BoxKey::kNone},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(BoxKeyOfKeyDown(c.key, c.mod), c.expected) << "key " << c.key << " mod " << c.mod;
  }
}

}  // namespace
}  // namespace zolmer
