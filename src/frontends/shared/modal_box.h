// What an open message box does with the operator's keys and clicks: which
// button is highlighted, which is held down, and the answer once there is one.
// Both window back ends drive it from their own events and draw what it says.
#pragma once

#include <string_view>

#include "frontends/shared/message_box.h"

namespace zolmer {

// What a key means to a message box: Right and Tab go to the next button,
// Left and Shift+Tab to the one before, Enter chooses, Escape declines.
enum class BoxKey { kNone, kNext, kPrevious, kChoose, kCancel };

class ModalBox {
 public:
  // The default button is highlighted first (kept within the buttons).
  ModalBox(int icon, std::string_view text, int defaultButton, std::string_view buttons);

  const MessageBoxLayout& Layout() const { return layout_; }
  int Highlighted() const { return highlighted_; }
  // The button a held left press went down on, 0 when none.
  int Pressed() const { return pressed_; }
  // The button chosen (from 1), 0 while the box stands.
  int Answer() const { return answer_; }

  void Key(BoxKey key);
  // A typed sign: a space chooses the highlighted button, a letter the first
  // button it starts; other signs do nothing.
  void Sign(char sign);
  // The left button went down or up at a picture point: a button answers
  // when it is both pressed and released on.
  void Press(int x, int y);
  void Release(int x, int y);

 private:
  MessageBoxLayout layout_;
  int count_;
  int highlighted_;
  int pressed_ = 0;
  int answer_ = 0;
};

}  // namespace zolmer
