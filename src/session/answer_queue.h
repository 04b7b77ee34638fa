// The answers a script or a recording gives the message boxes, in the order
// the boxes open. Every back end that replays a session takes them from here.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zolmer {

class AnswerQueue {
 public:
  struct Answer {
    int button;
    Millis ms;  // how long the box stood open
  };

  void Push(int button, Millis ms) { answers_.push_back({button, ms}); }
  bool Empty() const { return answers_.empty(); }
  std::size_t Size() const { return answers_.size(); }

  // A box with this text opened, answered from here or not.
  void Opened(std::string_view text) { lastBoxText_ = std::string(text); }
  // The next answer; none when the queue is empty, and the run cannot go on.
  std::optional<Answer> Take() {
    if (answers_.empty()) {
      unanswered_ = true;
      return std::nullopt;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  // A box opened with no answer queued.
  bool Unanswered() const { return unanswered_; }
  const std::string& LastBoxText() const { return lastBoxText_; }

 private:
  std::deque<Answer> answers_;
  bool unanswered_ = false;
  std::string lastBoxText_;
};

}  // namespace zolmer
