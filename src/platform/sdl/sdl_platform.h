// The window back end: an SDL window showing the screen, keys and mouse from
// its events, tones through SDL audio, and the clock paced to the wall.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/window_options.h"

namespace zolmer {

class SdlPlatform final : public Platform {
 public:
  // SDL's video must be initialised; Ready() tells whether a window came up.
  explicit SdlPlatform(const WindowOptions& options);
  ~SdlPlatform() override;

  bool Ready() const { return renderer_ != nullptr && texture_ != nullptr; }
  const std::string& OpenError() const { return openError_; }

  // Called before every pass: returns at once while the clock is behind the
  // wall; once it has caught up, serves the window and sleeps until a batch of
  // passes is due.
  void PaceBeforePass();

  std::string ReadKey() override;
  int MouseX() override { return mouseX_; }
  int MouseY() override { return mouseY_; }
  int MouseButtons() override;
  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override;
  void SetTextScreen() override;

 protected:
  void PlayTone(int frequency, Millis ms) override;
  void Pause(Millis ms) override;

 private:
  using WallClock = std::chrono::steady_clock;

  // Where the simulated clock should be now: clockAtOrigin_ + speed x (wall - origin_).
  Millis Target(WallClock::time_point now) const;
  // Restarts the pacing at now so that the clock is `lag` behind its target.
  void Rebase(WallClock::time_point now, Millis lag);
  WallClock::duration WallLength(Millis ms) const;
  // Waits out a blocking tone or wait of ms that the clock has already been
  // moved on by, keeping the window alive and the input queued.
  void Block(Millis ms);

  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void PushKey(std::string key);
  void SetMouse(int x, int y);
  void ToggleFullscreen();

  void PresentIfDue(WallClock::time_point now);
  void UploadScreen();
  void Show(const std::vector<std::uint32_t>& frame);
  void Redraw();

  void OpenAudio();

  WindowOptions options_;
  double speed_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = 0;
  double tonePhase_ = 0.0;
  std::string openError_;

  WallClock::time_point origin_;
  Millis clockAtOrigin_ = 0;
  WallClock::time_point lastPump_;
  WallClock::time_point lastPresent_;
  WallClock::duration presentInterval_ = std::chrono::milliseconds(16);
  std::chrono::nanoseconds presentCost_{0};
  bool uploadNeeded_ = true;   // the texture does not hold the screen
  bool redrawNeeded_ = false;  // the window lost its picture
  std::vector<std::uint32_t> frame_;

  std::deque<std::string> keys_;
  int mouseX_ = 0;
  int mouseY_ = 0;
  int held_ = 0;
  int pending_ = 0;  // presses not yet seen by a pass, so a quick click counts
  bool pendingSeen_ = false;
  WallClock::time_point lastClose_;
};

}  // namespace zolmer
