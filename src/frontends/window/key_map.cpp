/*
 * Translates SDL key-down and text events along two routes: strings for the simulation's key queue
 * and commands for an open message box. Both key-down routes rule out the full-screen shortcut
 * first. For the simulation, cursor and function keys are then looked up in the scan tables, where
 * 0 means no match, and the few control signs come last; printable signs arrive through the text
 * route.
 */
#include "frontends/window/key_map.h"

#include <cctype>

#include "platform/platform.h"

namespace zolmer {

namespace {

bool Alt(Uint16 mod) {
  return (mod & KMOD_ALT) != 0;
}

// With Num Lock off the keypad is a second set of cursor keys; with it on, its
// digits arrive as text.
int KeypadScan(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return kScanHome;
    case SDLK_KP_8:
      return kScanUp;
    case SDLK_KP_9:
      return kScanPgUp;
    case SDLK_KP_4:
      return kScanLeft;
    case SDLK_KP_6:
      return kScanRight;
    case SDLK_KP_1:
      return kScanEnd;
    case SDLK_KP_2:
      return kScanDown;
    case SDLK_KP_3:
      return kScanPgDn;
    default:
      return 0;
  }
}

int Scan(SDL_Keycode key) {
  // Relies on both the SDL codes and the scan codes running consecutively from F1 to F10: F3 gives
  // kScanF1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F10) return kScanF1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPgUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPgDn;
    default:
      return 0;
  }
}

}  // namespace

bool IsFullscreenToggle(SDL_Keycode key, Uint16 mod) {
  return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && Alt(mod));
}

std::string SimKeyOfKeyDown(SDL_Keycode key, Uint16 mod) {
  if (IsFullscreenToggle(key, mod)) return "";
  if (int scan = Scan(key); scan != 0) return ScanKey(scan);
  // Without this test, keypad 7 with Num Lock on would give both Home here and "7" as text.
  if ((mod & KMOD_NUM) == 0) {
    if (int scan = KeypadScan(key); scan != 0) return ScanKey(scan);
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return "\t";
    default:
      return "";
  }
}

std::string SimKeysOfText(std::string_view utf8) {
  std::string keys;
  for (char c : utf8) {
    // Bytes of a multibyte UTF-8 sign fail this range whether char is signed or not, so "aé1"
    // gives "a1".
    if (c >= ' ' && c <= '~') keys += c;
  }
  return keys;
}

BoxKey BoxKeyOfKeyDown(SDL_Keycode key, Uint16 mod) {
  // Must precede the switch, or Alt+Enter would also choose the highlighted button.
  if (IsFullscreenToggle(key, mod)) return BoxKey::kNone;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return BoxKey::kChoose;
    case SDLK_ESCAPE:
      return BoxKey::kCancel;
    case SDLK_RIGHT:
      return BoxKey::kNext;
    case SDLK_LEFT:
      return BoxKey::kPrevious;
    case SDLK_TAB:
      return (mod & KMOD_SHIFT) != 0 ? BoxKey::kPrevious : BoxKey::kNext;
    default:
      return BoxKey::kNone;
  }
}

}  // namespace zolmer
