// The browser session as a headless script: every input at the clock of the
// pass that took it, with `wait` between, so that
// `zolmer --headless --script FILE --seed N` replays it to the same log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace zolmer {

// The script's name for a key ReadKey can return ("F1", "Space", "a"), or
// nothing when the script cannot say it; such keys are never given to the
// simulation, so that every run stays replayable.
std::optional<std::string> BrowserKeyName(const std::string& key);

// "HH:MM:SS.mmm" of a clock in ms since midnight (past midnight it counts on).
std::string ClockText(Millis clock);

class BrowserRecorder {
 public:
  // The header says how to replay; lines are measured from startClock, the
  // clock when start-up has ended.
  void Begin(const std::string& version, std::uint64_t seed, Millis sessionStart, Millis startClock);
  // Carries on after a stored recording was replayed up to lastClock.
  void Continue(std::string text, Millis lastClock, int mouseX, int mouseY, int buttons);

  // Each is taken in the pass that starts at passClock.
  void Key(Millis passClock, const std::string& name);
  // The mouse as a pass read it; writes only what a replay would not already have.
  void Buttons(Millis passClock, int buttons, int x, int y);
  void Position(Millis passClock, int x, int y);
  void Answer(Millis passClock, int button, Millis openMillis);

  // The whole recording, and what was added since the last call.
  const std::string& Text() const { return text_; }
  std::string TakeNew();
  Millis LastClock() const { return lastClock_; }

 private:
  void Line(Millis passClock, const std::string& line);

  std::string text_;
  std::size_t taken_ = 0;
  Millis lastClock_ = 0;
  // The mouse as the replay will have it at this point.
  int x_ = 0;
  int y_ = 0;
  int buttons_ = 0;
};

}  // namespace zolmer
