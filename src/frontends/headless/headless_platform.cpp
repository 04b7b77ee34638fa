/*
 * Hands out queued keys one per call, an empty string when none is left, and answers message boxes
 * from the queue, moving the clock on by the time each box stayed open.
 */
#include "frontends/headless/headless_platform.h"

#include <algorithm>
#include <optional>

namespace zolmer {

std::string HeadlessPlatform::ReadKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

int HeadlessPlatform::MessageBox(int /*icon*/, std::string_view text, int /*defaultButton*/, std::string_view buttons) {
  answers_.Opened(text);
  if (answers_.Empty() && fallbackAnswer_) {
    // Labels are separated by bars, so "Ja|Nee" has one bar and its last button is 2.
    return static_cast<int>(std::count(buttons.begin(), buttons.end(), '|')) + 1;
  }
  const std::optional<AnswerQueue::Answer> answer = answers_.Take();
  if (!answer) return 0;
  AdvanceClock(answer->ms);
  return answer->button;
}

}  // namespace zolmer
