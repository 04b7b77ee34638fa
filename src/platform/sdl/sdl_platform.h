// The window back end: an SDL window showing the screen, keys and mouse from
// its events, tones through SDL audio, and the clock paced to the wall.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/sdl/window_options.h"
#include "platform/sdl/window_picture.h"

namespace zolmer {

class SdlPlatform final : public Platform {
 public:
  // SDL's video must be initialised; Ready() tells whether a window came up.
  explicit SdlPlatform(const WindowOptions& options);
  ~SdlPlatform() override;

  bool Ready() const { return scaled_ != nullptr && openError_.empty(); }
  const std::string& OpenError() const { return openError_; }

  // Called before every pass: returns at once while passes are owed, serving
  // the window between batches of them; once the clock has caught up, sleeps
  // until the next due pass (SetNextDue) or input, whichever comes first.
  void PaceBeforePass();
  // Tells the clock of the next pass that acts without input.
  void SetNextDue(std::function<Millis()> nextDue);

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

  // Waits out a blocking tone or wait of ms that the clock has already been
  // moved on by, keeping the window alive and the input queued.
  void Block(Millis ms);
  // Sleeps until `until` or the first event, which it returns.
  bool WaitForEvent(WallClock::time_point until, SDL_Event& event);

  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void PushKey(std::string key);
  void SetMouse(int x, int y);
  void ToggleFullscreen();

  void PresentIfDue(WallClock::time_point now);
  void ReportPacing(WallClock::time_point now);
  // Converts the screen into frame_, with the parts that differ from what it
  // held; false when nothing does.
  bool ConvertChanged(std::vector<BoxRect>& changed);
  // Sends the parts of the picture to the window, all of it when parts is
  // empty or the window changed size; false when the window has no surface.
  bool PresentPicture(const std::vector<std::uint32_t>& picture, const std::vector<BoxRect>& parts);
  void Show(const std::vector<std::uint32_t>& frame);
  void Redraw();

  void OpenAudio();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* scaled_ = nullptr;  // the window's picture, scaled, in one known format
  Letterbox box_;
  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = 0;
  double tonePhase_ = 0.0;
  std::string openError_;

  Pacer pacer_;
  std::function<Millis()> nextDue_;
  Millis batchLeft_ = 0;   // passes of the current batch still to run
  SDL_Event heldEvent_{};  // input that woke the loop, taken once the passes owed before it have run
  bool hasHeld_ = false;
  bool heldReady_ = false;
  WallClock::time_point lastPump_;
  bool screenChanged_ = false;     // changed since the last present
  bool changedSinceWake_ = false;  // changed since the loop last slept
  bool presentWaiting_ = false;    // a change is held back until a present is due
  int presents_ = 0;
  WallClock::time_point reportStart_;
  Millis reportClock_ = 0;
  std::chrono::nanoseconds reportCpu_{0};
  bool uploadNeeded_ = true;               // the texture does not hold the screen
  bool redrawNeeded_ = false;              // the window lost its picture
  std::vector<std::uint32_t> frame_;       // the picture the texture holds
  std::vector<std::uint32_t> converted_;   // the screen, converted to compare
  std::vector<std::uint32_t> boxPicture_;  // the screen with a message box over it
  const std::vector<std::uint32_t>* shown_ = &frame_;

  std::deque<std::string> keys_;
  int mouseX_ = 0;
  int mouseY_ = 0;
  int held_ = 0;
  int pending_ = 0;  // presses not yet seen by a pass, so a quick click counts
  bool pendingSeen_ = false;
  WallClock::time_point lastClose_;
};

}  // namespace zolmer
