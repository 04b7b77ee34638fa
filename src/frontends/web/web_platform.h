// The browser back end: the screen drawn onto the page's canvas, keys and mouse
// from the page's events, tones through Web Audio, and the clock paced to the
// page's animation frames. Each pass takes the page's input at its start, so
// the recorder knows which pass took what.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/shared/pacing.h"
#include "frontends/shared/pass_input.h"
#include "platform/platform.h"
#include "session/answer_queue.h"
#include "session/session_input.h"

namespace zolmer {

struct WebOptions {
  std::uint64_t seed = 0;
  Millis startClock = 0;
  double speed = 1.0;
};

class WebPlatform final : public Platform, public ScriptInput {
 public:
  explicit WebPlatform(const WebOptions& options);

  // Where the input of the live passes goes.
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

  // Pacing, as the window paces, by the page's time now (ms): the passes owed.
  Millis Owed(double now);
  // Restarts the pacing at now with the clock `lag` behind its target.
  void Rebase(double now, Millis lag);
  // Takes the page's pause, speed and visibility; false while paused.
  bool TakePageState(double now);
  double Speed() const { return pacer_.Speed(); }

  // Moves the page's pending input to where the next pass takes it.
  void TakeEvents();
  // Before every live pass: the pass takes the input that came, and reports it.
  void BeginPass();
  // A replay skips what it can.
  bool MaySkip() const override { return replaying_ && input_.keys.empty(); }
  // Nothing was given that a pass has yet to take.
  bool NothingToTake() const { return input_.incoming.empty() && input_.keys.empty() && input_.pending == 0; }
  // Draws the screen onto the canvas when it changed.
  void PresentIfChanged();

  // A stored session being replayed by the script runner: inputs come from
  // it, not from the page, and no tone sounds. Unpaced passes give the page a
  // frame now and then in BeforePass.
  void SetReplaying(bool replaying);
  // How far a catch-up has come (0 to 1), shown on the page once it takes
  // longer than half a second; empty shows nothing.
  void SetProgress(std::function<double()> fraction) { progress_ = std::move(fraction); }
  // Back to the start of the run (a rewind replays it from there): clock,
  // randomness and screen as at the start, no input or answers waiting.
  void StartOver(Millis startClock, std::uint64_t seed);
  void QueueKey(std::string key) override { input_.keys.push_back(std::move(key)); }
  void SetMouse(int x, int y, int buttons) override;
  void QueueAnswer(int button, Millis ms) override { answers_.Push(button, ms); }
  bool Unanswered() const override { return answers_.Unanswered(); }
  const std::string& LastBoxText() const override { return answers_.LastBoxText(); }
  void BeforePass() override;

  std::string ReadKey() override;
  bool KeyWaiting() override { return !input_.keys.empty(); }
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
  void MoveLive(int x, int y);
  void Present(const std::vector<std::uint32_t>& argb);

  Pacer pacer_;
  bool replaying_ = false;
  double sliceEnd_ = 0;
  unsigned replayPasses_ = 0;
  double replayBegun_ = 0;
  bool progressShown_ = false;
  std::function<double()> progress_;
  InputRecorder* recorder_ = nullptr;

  AnswerQueue answers_;
  PassInput input_;  // what the page gave, and what the running pass took

  bool redraw_ = false;  // the canvas shows something other than the screen
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace zolmer
