// The scripted back end: an unpaced clock from 12:00:00.000, queued keys,
// mouse states and message-box answers, no window and no sound.
#pragma once

#include <deque>
#include <string>

#include "platform/platform.h"
#include "session/answer_queue.h"
#include "session/session_input.h"

namespace zolmer {

class HeadlessPlatform : public Platform, public ScriptInput {
 public:
  explicit HeadlessPlatform(std::uint64_t seed = 1, Millis startClock = kHeadlessStartClock)
      : Platform(startClock, seed) {}

  void QueueKey(std::string key) override { keys_.push_back(std::move(key)); }
  void SetMouse(int x, int y, int buttons) override {
    mouseX_ = x;
    mouseY_ = y;
    buttons_ = buttons;
  }
  // The next message box is answered with this button after staying open ms.
  void QueueAnswer(int button, Millis ms = 0) override { answers_.Push(button, ms); }
  std::size_t AnswersWaiting() const { return answers_.Size(); }
  // For unattended runs: a box with no answer queued takes its last button
  // (the one that declines) at once instead of stopping the run.
  void SetFallbackAnswer(bool on) { fallbackAnswer_ = on; }

  std::string ReadKey() override;
  bool KeyWaiting() override { return !keys_.empty(); }
  int MouseX() override { return mouseX_; }
  int MouseY() override { return mouseY_; }
  int MouseButtons() override { return buttons_; }
  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override;

  bool MaySkip() const override { return keys_.empty(); }
  bool Unanswered() const override { return answers_.Unanswered(); }
  const std::string& LastBoxText() const override { return answers_.LastBoxText(); }

 protected:
  void PlayTone(int, Millis) override {}
  void Pause(Millis) override {}

 private:
  std::deque<std::string> keys_;
  AnswerQueue answers_;
  int mouseX_ = 0;
  int mouseY_ = 0;
  int buttons_ = 0;
  bool fallbackAnswer_ = false;
};

}  // namespace zolmer
