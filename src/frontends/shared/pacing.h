// How the window paces the one clock against the wall: how many passes are
// owed, when the next pass worth waking for is due, and when a changed screen
// goes out. Knows no window system, so it can be run and measured headless.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace zolmer {

// What F7 and F8 step through: the powers of two from 1/8 to 1024, so that
// halving and doubling always lead back to 1. A speed between two of them (a
// --speed of 0.1 or 3) goes to the next one in the key's direction; at the
// ends the speed stays where it is.
inline constexpr double kSlowestKeySpeed = 0.125;
inline constexpr double kFastestKeySpeed = 1024.0;
double StepSpeed(double speed, bool faster);

class Pacer {
 public:
  using WallClock = std::chrono::steady_clock;
  using Time = WallClock::time_point;
  using Duration = WallClock::duration;

  // One frame: a change the user caused is on screen within it.
  static constexpr Duration kFrame = std::chrono::milliseconds(16);

  Pacer(double speed, Time now, Millis clock);

  double Speed() const { return speed_; }
  // A new speed from now on, the clock as far behind its target as before.
  void SetSpeed(double speed, Time now, Millis clock);
  // Where the clock should be at now: speed times the wall since the origin.
  Millis Target(Time now) const;
  // Restarts the pacing at now with the clock `lag` behind its target.
  void Rebase(Time now, Millis clock, Millis lag);
  // The passes owed at now. Further behind than a second of the wall beyond
  // the longest sleep (the machine was suspended, or cannot keep up), the
  // clock is left to run late instead.
  Millis Owed(Time now, Millis clock);
  // How far the clock is behind its target, within the lag that is caught up.
  Millis Lag(Time now, Millis clock) const;
  // When the pass that brings the clock to `clock` is due.
  Time WallOf(Millis clock) const;
  Duration WallLength(Millis ms) const;

  // A key or click was taken: the screen it changes goes out at once, and for
  // a short while after at frame rate, to show what follows from it.
  void NoteInput(Time now);
  // Whether a changed screen may go out now. Changes nobody asked for (the
  // clock, blinking, trains) are spaced so that presenting takes a small share
  // of the processor, however slow the renderer is.
  bool PresentDue(Time now) const;
  // When a change held back by PresentDue may go out.
  Time NextPresent() const;
  void NotePresent(Time now, Duration cost);
  // An input has been taken and its answer not yet presented.
  bool AnswerWaiting() const { return userFresh_; }
  Duration PresentCost() const { return presentCost_; }

 private:
  double speed_;
  Time origin_;
  Millis clockAtOrigin_;
  Millis maxLag_;
  Time lastPresent_;
  Duration backgroundInterval_ = kFrame;
  Duration presentCost_{0};
  Time userUntil_;
  bool userFresh_ = false;
};

}  // namespace zolmer
