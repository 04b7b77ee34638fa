#pragma once

#include <string>

#include "platform/screen.h"

namespace zolmer {

// The screen with its current palette as a 640 x 480 RGB PNG; err gets the
// reason when the file cannot be written.
bool WritePng(const Screen& screen, const std::string& path, std::string& err);

}  // namespace zolmer
