#include "frontends/headless/headless_platform.h"

#include <algorithm>

namespace zolmer {

std::string HeadlessPlatform::ReadKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

int HeadlessPlatform::MessageBox(int /*icon*/, std::string_view text, int /*defaultButton*/, std::string_view buttons) {
  lastBoxText_ = std::string(text);
  if (answers_.empty() && fallbackAnswer_) {
    return static_cast<int>(std::count(buttons.begin(), buttons.end(), '|')) + 1;
  }
  if (answers_.empty()) {
    unanswered_ = true;
    return 0;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  AdvanceClock(answer.ms);
  return answer.button;
}

}  // namespace zolmer
