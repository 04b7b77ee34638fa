// What a key means to the simulation and to the message box. Pure functions of
// the SDL key event, so they can be checked without a window.
#pragma once

#include <SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontends/shared/modal_box.h"

namespace zolmer {

// Alt+Enter and F11 switch between window and full screen.
bool IsFullscreenToggle(SDL_Keycode key, Uint16 mod);

// The ReadKey form of a key that gives no text: NUL plus scan code for the
// function and cursor keys, a control sign for Enter, Backspace and Tab; ""
// for keys whose sign comes as text input (so no key is reported twice) and for
// keys the simulation has no use for.
std::string SimKeyOfKeyDown(SDL_Keycode key, Uint16 mod);

// The printable ASCII signs of a text input event, one key each; other signs
// are dropped, as the simulation knows none of them.
std::string SimKeysOfText(std::string_view utf8);

BoxKey BoxKeyOfKeyDown(SDL_Keycode key, Uint16 mod);

}  // namespace zolmer
