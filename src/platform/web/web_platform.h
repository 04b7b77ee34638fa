// The browser back end: the screen drawn onto the page's canvas, keys and mouse
// from the page's events, tones through Web Audio, and the clock paced to the
// page's animation frames. Every input the simulation takes is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/web/recorder.h"

namespace zolmer {

struct WebOptions {
  std::uint64_t seed = 0;
  Millis startClock = 0;
  double speed = 1.0;
};

class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(const WebOptions& options);

  BrowserRecorder recorder;

  // Pacing. Where the clock should be at the page's time now (ms).
  Millis Target(double now) const;
  // Restarts the pacing at now with the clock `lag` behind its target.
  void Rebase(double now, Millis lag);
  // Takes the page's pause, speed and visibility; false while paused.
  bool TakePageState(double now);
  double Speed() const { return speed_; }

  // Moves the page's pending input into the queues the passes read.
  void TakeEvents();
  // Before every pass: the clock the pass starts at, for the recording.
  void BeginPass();
  // Draws the screen onto the canvas when it changed.
  void PresentIfChanged();

  // A stored session being replayed: inputs come from it, not from the page,
  // and nothing is recorded.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  void QueueKey(std::string key) { keys_.push_back(std::move(key)); }
  void SetReplayMouse(int x, int y, int buttons);
  void QueueAnswer(int button, Millis ms) { answers_.push_back({button, ms}); }

  std::string ReadKey() override;
  int MouseX() override;
  int MouseY() override;
  int MouseButtons() override;
  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override;

 protected:
  void PlayTone(int frequency, Millis ms) override;
  // The clock has moved on already; the pacing holds the passes back until the
  // page's time has caught up, which is the wait.
  void Pause(Millis) override {}

 private:
  struct Answer {
    int button;
    Millis ms;
  };
  void SetMouse(int x, int y);
  void Present(const std::vector<std::uint32_t>& argb);

  double speed_;
  double origin_ = 0;
  Millis clockAtOrigin_ = 0;
  Millis passClock_ = 0;
  bool replaying_ = false;

  std::deque<std::string> keys_;
  std::deque<Answer> answers_;
  int mouseX_ = 0;
  int mouseY_ = 0;
  int held_ = 0;
  int pending_ = 0;  // presses not yet seen by a pass, so a quick click counts
  bool pendingSeen_ = false;

  bool redraw_ = false;  // the canvas shows something other than the screen
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace zolmer
