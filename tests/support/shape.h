// Matching text against a fixed shape, for the lines that carry the computer's
// date or the clock: in the shape '#' stands for any digit, every other sign
// for itself.
#pragma once

#include <string_view>

namespace zolmer::testing {

inline bool FitsShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool fits = shape[i] == '#' ? text[i] >= '0' && text[i] <= '9' : text[i] == shape[i];
    if (!fits) return false;
  }
  return true;
}

}  // namespace zolmer::testing
