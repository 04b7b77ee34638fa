/*
 * Turns keys, typed signs and clicks into a single answer for a box laid out once at construction.
 * Keys and presses move the highlight until something chooses a button. Once the answer is nonzero
 * each handler returns at once, so the first choice stands.
 */
#include "frontends/shared/modal_box.h"

#include <algorithm>

namespace zolmer {

// The clamp and the modulo steps in Key need at least one label.
ModalBox::ModalBox(int icon, std::string_view text, int defaultButton, std::string_view buttons)
    : layout_(LayOutMessageBox(icon, text, buttons)),
      count_(static_cast<int>(layout_.labels.size())),
      highlighted_(std::clamp(defaultButton, 1, count_)) {}

void ModalBox::Key(BoxKey key) {
  if (answer_ != 0) return;
  switch (key) {
    case BoxKey::kChoose:
      answer_ = highlighted_;
      break;
    case BoxKey::kCancel:
      // The last button is the one that declines.
      answer_ = count_;
      break;
    case BoxKey::kNext:
      highlighted_ = highlighted_ % count_ + 1;
      break;
    case BoxKey::kPrevious:
      // Wraps backwards: with 3 buttons, 1 goes to (1 + 3 - 2) % 3 + 1 = 3.
      highlighted_ = (highlighted_ + count_ - 2) % count_ + 1;
      break;
    case BoxKey::kNone:
      break;
  }
}

void ModalBox::Sign(char sign) {
  if (answer_ != 0) return;
  if (sign == ' ') {
    answer_ = highlighted_;
  } else if (sign > ' ' && sign < 127) {
    // No match gives 0, which leaves the box open.
    answer_ = BoxButtonOfLetter(layout_.labels, sign);
  }
}

void ModalBox::Press(int x, int y) {
  if (answer_ != 0) return;
  pressed_ = ButtonAt(layout_, x, y);
  if (pressed_ != 0) highlighted_ = pressed_;
}

void ModalBox::Release(int x, int y) {
  if (answer_ != 0) return;
  const int released = ButtonAt(layout_, x, y);
  if (released != 0 && released == pressed_) answer_ = released;
  pressed_ = 0;
}

}  // namespace zolmer
