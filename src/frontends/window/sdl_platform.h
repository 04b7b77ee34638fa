// The window back end: an SDL window showing the screen, keys and mouse from
// its events, tones through SDL audio, and the clock paced to the wall.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/shared/pacing.h"
#include "frontends/shared/pass_input.h"
#include "frontends/window/window_options.h"
#include "frontends/window/window_picture.h"
#include "platform/platform.h"
#include "session/answer_queue.h"
#include "session/session_input.h"

namespace zolmer {

// Where the passes take their input from: the operator, or a recording played
// back (shown at the pace of the clock, or caught up unseen at full speed).
enum class InputSource { kOperator, kReplay, kCatchUp };

class SdlPlatform final : public Platform, public ScriptInput {
 public:
  // SDL's video must be initialised; Ready() tells whether a window came up.
  // The clock starts at start, or at the wall's time of day.
  SdlPlatform(const WindowOptions& options, std::uint64_t seed, std::optional<Millis> start);
  ~SdlPlatform() override;

  bool Ready() const { return scaled_ != nullptr && openError_.empty(); }
  const std::string& OpenError() const { return openError_; }
  std::uint64_t Seed() const { return seed_; }
  // The clock the run started at, before start-up.
  Millis StartClock() const { return startClock_; }

  // Called before every pass: returns at once while passes are owed, serving
  // the window between batches of them; once the clock has caught up, sleeps
  // until the next due pass (SetNextDue) or input, whichever comes first.
  void PaceBeforePass();
  // Tells the clock of the next pass that acts without input.
  void SetNextDue(std::function<Millis()> nextDue);

  // Every pass is handed the input that arrived before it as a whole (and it
  // is recorded, when a recorder is set); while paused, PaceBeforePass waits.
  void SetInputSource(InputSource source);
  // The clock a catch-up about to start will have reached at its end, for the
  // share of it the title shows (see catchUpProgressAfterSeconds).
  void SetCatchUpEnd(Millis end) { catchUpEnd_ = end; }
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  // Shows a notice of the back end itself, not of the simulation: one button,
  // the clock not moved on.
  void Notify(std::string_view text);
  // The question the close button and End ask. While the operator plays it is
  // the simulation's own (End goes to it); during a replay or a catch-up, and
  // while paused, the window asks it at once; "Ja" there ends the program.
  void SetQuitQuestion(std::string_view text, std::string_view buttons);
  // The window's own quit question was answered "Ja".
  bool QuitConfirmed() const { return quitConfirmed_; }

  // Rewind presses (Backspace) the driver has not served yet, each a step
  // back to an earlier checkpoint; taking them clears them.
  int TakeRewinds();
  // Back to the start of the run, for a replay up to a rewind's checkpoint:
  // clock, randomness, screen and the input not yet taken all as at start-up.
  void StartOver();
  // After a rewind: paused, with the state it went back to shown at once.
  void ShowPausedNow();

  // Synthetic input for tests: called whenever the back end looks for events.
  EventSource eventSource;

  double Speed() const { return pacer_.Speed(); }
  bool Paused() const { return paused_; }
  InputSource Source() const { return source_; }
  // The plan holds no line any more: the title says so, the screen stays as it is.
  void SetPlanComplete(bool complete);
  std::string Title() const { return window_ != nullptr ? SDL_GetWindowTitle(window_) : ""; }

  std::string ReadKey() override;
  bool KeyWaiting() override { return !input_.keys.empty(); }
  int MouseX() override { return input_.mouseX; }
  int MouseY() override { return input_.mouseY; }
  int MouseButtons() override { return input_.buttons; }
  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override;
  void SetTextScreen() override;

  // A recording played back: what the script queues.
  void QueueKey(std::string key) override { input_.keys.push_back(std::move(key)); }
  void SetMouse(int x, int y, int buttons) override;
  void QueueAnswer(int button, Millis ms) override { answers_.Push(button, ms); }
  bool Unanswered() const override { return answers_.Unanswered(); }
  const std::string& LastBoxText() const override { return answers_.LastBoxText(); }
  void BeforePass() override;
  // A catch-up skips what it can; a paced replay runs every pass.
  bool MaySkip() const override { return source_ == InputSource::kCatchUp && input_.keys.empty(); }
  // The passes of the batch now running that may be skipped: the operator
  // gave nothing since it began, and nothing waits to be taken.
  Millis QuietPassesOwed() const {
    const bool quiet = source_ == InputSource::kOperator && !paused_ && !hasHeld_ && !quitWanted_ &&
                       input_.incoming.empty() && input_.keys.empty() && input_.pending == 0;
    return quiet ? batchLeft_ : 0;
  }
  void PassesSkipped(Millis passes) { batchLeft_ -= passes; }

 protected:
  void PlayTone(int frequency, Millis ms) override;
  void Pause(Millis ms) override;

 private:
  using WallClock = std::chrono::steady_clock;

  // Waits out a blocking tone or wait of ms that the clock has already been
  // moved on by, keeping the window alive and the input queued.
  void Block(Millis ms);
  // The pacing of PaceBeforePass, before the input is handed over.
  void PaceOwed();
  // Sleeps until `until` or the first event, which it returns.
  bool WaitForEvent(WallClock::time_point until, SDL_Event& event);

  void PumpEvents();
  // SDL_WaitEventTimeout, after the test's event source had its say.
  bool WaitEvent(SDL_Event& event, int timeoutMs, bool boxOpen);
  void HandleEvent(const SDL_Event& event);
  // Pause, F7, F8 and full screen: the window's own keys, outside the simulation.
  bool HandleWindowKey(const SDL_Keysym& key, bool repeat);
  void WhilePaused();
  // A catch-up's look at the window now and then: its input is dropped, a
  // close or End asks the quit question.
  void CatchUpLook();
  // The window's own quit question; true when answered "Ja".
  bool AskQuit();
  // An End for the simulation is queued and not yet read.
  bool QuitKeyWaiting() const;
  void UpdateTitle();
  void PushKey(std::string key);
  void SetLiveMouse(int x, int y);
  void TakeInput();
  // A box answered from a recording: shown for its time when replaying.
  int ReplayAnswer(int icon, std::string_view text, std::string_view buttons);
  // The box in the window, answered by the operator; moveClock: a box of the
  // simulation, whose clock goes on by the time it stood open.
  int AskOperator(int icon, std::string_view text, int defaultButton, std::string_view buttons, bool moveClock);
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
  std::uint64_t seed_;
  Millis startClock_;
  bool paused_ = false;
  bool planComplete_ = false;
  InputSource source_ = InputSource::kOperator;
  InputRecorder* recorder_ = nullptr;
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

  PassInput input_;

  AnswerQueue answers_;
  WallClock::time_point lastClose_;

  std::string quitText_;
  std::string quitButtons_;
  bool quitWanted_ = false;  // the close button or End asked to stop; served before the next pass
  bool quitConfirmed_ = false;
  int rewinds_ = 0;
  bool rewinding_ = false;  // between StartOver and ShowPausedNow
  Millis catchUpNextLook_ = 0;
  WallClock::time_point catchUpBegun_;
  Millis catchUpFrom_ = 0;
  Millis catchUpEnd_ = 0;
  int catchUpPercent_ = -1;            // shown in the title once the catch-up took long enough
  WallClock::time_point lastElapsed_;  // when the recorder was last told the clock
};

}  // namespace zolmer
