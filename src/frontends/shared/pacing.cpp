#include "frontends/shared/pacing.h"

#include <algorithm>
#include <cmath>

namespace zolmer {

namespace {

using namespace std::chrono_literals;

// Presents nobody asked for take at most 1/kPresentShare of the processor...
constexpr int kPresentShare = 80;
// ...but still come a few times a second.
constexpr Pacer::Duration kSlowestPresent = 250ms;
// How long after an input its consequences are shown at frame rate.
constexpr Pacer::Duration kUserWindow = 100ms;

}  // namespace

double StepSpeed(double speed, bool faster) {
  // speed = m * 2^e with m in [0.5, 1): 2^e is the next power of two above
  // it, and the next below is 2^(e-2) when speed is itself one, else 2^(e-1).
  int e = 0;
  const double m = std::frexp(speed, &e);
  if (faster) return std::max(speed, std::min(std::ldexp(1.0, e), kFastestKeySpeed));
  return std::min(speed, std::max(std::ldexp(1.0, m == 0.5 ? e - 2 : e - 1), kSlowestKeySpeed));
}

Pacer::Pacer(double speed, Time now, Millis clock)
    : speed_(speed > 0 ? speed : 1.0),
      origin_(now),
      clockAtOrigin_(clock),
      // A second of the wall at this speed, rounded once, beyond the longest
      // sleep (to the next second tick, 1000 ms of clock) and a second more.
      maxLag_(2000 + std::llround(speed_ * 1000.0)),
      lastPresent_(now - kSlowestPresent),
      userUntil_(now) {}

Millis Pacer::Target(Time now) const {
  const double elapsed = std::chrono::duration<double, std::milli>(now - origin_).count();
  return clockAtOrigin_ + static_cast<Millis>(std::floor(speed_ * elapsed));
}

void Pacer::SetSpeed(double speed, Time now, Millis clock) {
  const Millis lag = Lag(now, clock);
  speed_ = speed > 0 ? speed : 1.0;
  maxLag_ = 2000 + std::llround(speed_ * 1000.0);
  Rebase(now, clock, lag);
}

void Pacer::Rebase(Time now, Millis clock, Millis lag) {
  origin_ = now;
  clockAtOrigin_ = clock + lag;
}

Millis Pacer::Owed(Time now, Millis clock) {
  Millis lag = Target(now) - clock;
  if (lag > maxLag_) {
    Rebase(now, clock, 0);
    lag = 1;
  }
  return std::max<Millis>(lag, 0);
}

Millis Pacer::Lag(Time now, Millis clock) const {
  return std::clamp(Target(now) - clock, -maxLag_, maxLag_);
}

Pacer::Time Pacer::WallOf(Millis clock) const {
  return origin_ + WallLength(clock - clockAtOrigin_);
}

Pacer::Duration Pacer::WallLength(Millis ms) const {
  // Rounded up, so that at the wall time returned the target has got there.
  return std::chrono::duration_cast<Duration>(
             std::chrono::duration<double, std::milli>(static_cast<double>(ms) / speed_)) +
         Duration(1);
}

void Pacer::NoteInput(Time now) {
  userUntil_ = now + kUserWindow;
  userFresh_ = true;
}

bool Pacer::PresentDue(Time now) const {
  if (userFresh_) return true;
  const Duration interval = now < userUntil_ ? kFrame : backgroundInterval_;
  return now - lastPresent_ >= interval;
}

Pacer::Time Pacer::NextPresent() const {
  if (userFresh_) return lastPresent_;
  const Time soon = lastPresent_ + kFrame;
  return soon < userUntil_ ? soon : lastPresent_ + backgroundInterval_;
}

void Pacer::NotePresent(Time now, Duration cost) {
  lastPresent_ = now;
  userFresh_ = false;
  // Smoothed, so one slow present does not hold the display back.
  presentCost_ = (3 * presentCost_ + cost) / 4;
  backgroundInterval_ = std::clamp(kPresentShare * presentCost_, kFrame, kSlowestPresent);
}

}  // namespace zolmer
