#include "frontends/web/web_platform.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>

#include "frontends/shared/message_box.h"
#include "frontends/shared/modal_box.h"
#include "frontends/web/page_calls.h"

namespace zolmer {

namespace {

enum PageEvent : int { kEventKey = 1, kEventMove = 2, kEventDown = 3, kEventUp = 4 };
// A key event carries the simulation's key (a sign below 256, 256 + scan code
// above) and what it means to a message box: 1 next, 2 previous, 3 choose,
// 4 cancel, 0 nothing.
BoxKey PageBoxKey(int code) {
  switch (code) {
    case 1:
      return BoxKey::kNext;
    case 2:
      return BoxKey::kPrevious;
    case 3:
      return BoxKey::kChoose;
    case 4:
      return BoxKey::kCancel;
    default:
      return BoxKey::kNone;
  }
}
enum PageFlag : int { kFlagPaused = 1, kFlagWasAway = 2 };

constexpr double kReplaySliceMillis = 50.0;
constexpr double kProgressAfterMillis = 500.0;

// The page's time (ms) as the pacer's.
Pacer::Time PageTime(double now) {
  return Pacer::Time(std::chrono::round<Pacer::Duration>(std::chrono::duration<double, std::milli>(now)));
}

std::string SimKey(int code) {
  if (code >= 256) return ScanKey(code - 256);
  if (code > 0) return std::string(1, static_cast<char>(code));
  return {};
}

}  // namespace

WebPlatform::WebPlatform(const WebOptions& options)
    : Platform(options.startClock, options.seed),
      pacer_(options.speed, PageTime(zolmer_page_now()), options.startClock),
      frame_(static_cast<std::size_t>(kScreenWidth * kScreenHeight)),
      rgba_(static_cast<std::size_t>(kScreenWidth * kScreenHeight) * 4) {}

// --- Pacing -----------------------------------------------------------------

Millis WebPlatform::Owed(double now) {
  return pacer_.Owed(PageTime(now), Clock());
}

void WebPlatform::Rebase(double now, Millis lag) {
  pacer_.Rebase(PageTime(now), Clock(), lag);
}

bool WebPlatform::TakePageState(double now) {
  const int flags = zolmer_page_flags();
  const double speed = zolmer_page_speed();
  if (speed > 0 && speed != pacer_.Speed()) pacer_.SetSpeed(speed, PageTime(now), Clock());
  // Time spent paused or away from the page is not caught up.
  if ((flags & (kFlagPaused | kFlagWasAway)) != 0) Rebase(now, 0);
  return (flags & kFlagPaused) == 0;
}

// --- Input ------------------------------------------------------------------

void WebPlatform::TakeEvents() {
  int event[3] = {0, 0, 0};
  while (const int kind = zolmer_page_event(event)) {
    switch (kind) {
      case kEventKey: {
        // Only what a script can name, so every session can be replayed.
        std::string key = SimKey(event[0]);
        if (!ScriptKeyName(key).empty()) input_.Give(std::move(key));
        break;
      }
      case kEventMove:
        MoveLive(event[0], event[1]);
        break;
      case kEventDown:
        MoveLive(event[1], event[2]);
        input_.Press(event[0]);
        break;
      case kEventUp:
        MoveLive(event[1], event[2]);
        input_.Release(event[0]);
        break;
      default:
        break;
    }
  }
}

void WebPlatform::BeginPass() {
  input_.Take(Clock(), recorder_);
}

void WebPlatform::MoveLive(int x, int y) {
  input_.liveX = std::clamp(x, 0, kScreenWidth - 1);
  input_.liveY = std::clamp(y, 0, kScreenHeight - 1);
}

void WebPlatform::SetReplaying(bool replaying) {
  replaying_ = replaying;
  sliceEnd_ = zolmer_page_now() + kReplaySliceMillis;
  if (replaying) replayBegun_ = zolmer_page_now();
  if (!replaying && progressShown_) {
    zolmer_page_progress(-1, static_cast<double>(Clock()));
    progressShown_ = false;
  }
  if (!replaying) {
    // The live passes go on with the mouse where the replay left it, until the page moves it.
    input_.liveX = input_.mouseX;
    input_.liveY = input_.mouseY;
    input_.Rehold(input_.buttons & zolmer_page_buttons());
    input_.incoming.clear();
  }
}

void WebPlatform::SetMouse(int x, int y, int buttons) {
  input_.mouseX = std::clamp(x, 0, kScreenWidth - 1);
  input_.mouseY = std::clamp(y, 0, kScreenHeight - 1);
  input_.buttons = buttons;
}

// A replay runs unpaced; the page still draws now and then, so it does not look hung.
void WebPlatform::BeforePass() {
  if ((++replayPasses_ & 1023) == 0 && zolmer_page_now() > sliceEnd_) {
    PresentIfChanged();
    if (progress_ && zolmer_page_now() - replayBegun_ > kProgressAfterMillis) {
      zolmer_page_progress(std::clamp(progress_(), 0.0, 1.0), static_cast<double>(Clock()));
      progressShown_ = true;
    }
    zolmer_page_frame();
    sliceEnd_ = zolmer_page_now() + kReplaySliceMillis;
  }
}

void WebPlatform::StartOver(Millis startClock, std::uint64_t seed) {
  Restart(startClock, seed);
  input_ = PassInput{};
  answers_ = AnswerQueue{};
  replayPasses_ = 0;
  redraw_ = true;
}

std::string WebPlatform::ReadKey() {
  return input_.ReadKey();
}

int WebPlatform::MouseButtons() {
  return input_.buttons;
}

int WebPlatform::MouseX() {
  return input_.mouseX;
}

int WebPlatform::MouseY() {
  return input_.mouseY;
}

// --- Screen and sound ---------------------------------------------------------

void WebPlatform::Present(const std::vector<std::uint32_t>& argb) {
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint32_t p = argb[i];
    rgba_[4 * i] = static_cast<std::uint8_t>(p >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(p);
    rgba_[4 * i + 3] = 255;
  }
  zolmer_page_present(rgba_.data());
}

void WebPlatform::PresentIfChanged() {
  const bool changed = screen.TakeChanged();
  if (!changed && !redraw_) return;
  redraw_ = false;
  ConvertScreen(screen, frame_);
  Present(frame_);
}

void WebPlatform::PlayTone(int frequency, Millis ms) {
  if (!replaying_) zolmer_page_tone(frequency, static_cast<double>(ms) / pacer_.Speed() / 1000.0);
}

// --- Message box ----------------------------------------------------------------

int WebPlatform::MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) {
  // Answers the stored session queued and no pass of it took (it ends just
  // after a box was answered) belong to the boxes of the first live pass,
  // which takes its last keys; they are in the recording already.
  if (replaying_ || !answers_.Empty()) {
    answers_.Opened(text);
    const std::optional<AnswerQueue::Answer> taken = answers_.Take();
    if (!taken) return 0;
    const AnswerQueue::Answer answer = *taken;
    const double now = zolmer_page_now();
    const Millis lag = pacer_.Lag(PageTime(now), Clock());
    AdvanceClock(answer.ms);
    if (!replaying_) Rebase(now, lag);
    return answer.button;
  }
  const double start = zolmer_page_now();
  const double hiddenAtStart = zolmer_page_hidden_millis();
  const Millis lag = pacer_.Lag(PageTime(start), Clock());
  zolmer_page_box_open(1);

  ModalBox box(icon, text, defaultButton, buttons);
  std::vector<std::uint32_t> background(frame_.size());
  ConvertScreen(screen, background);
  std::vector<std::uint32_t> picture;
  zolmer_page_clear_events();
  bool dirty = true;
  while (box.Answer() == 0) {
    if (dirty) {
      picture = background;
      DrawMessageBox(picture, box.Layout(), box.Highlighted(), box.Pressed());
      Present(picture);
      dirty = false;
    }
    zolmer_page_frame();
    int event[3] = {0, 0, 0};
    while (box.Answer() == 0) {
      const int kind = zolmer_page_event(event);
      if (kind == 0) break;
      if (kind == kEventKey) {
        const BoxKey key = PageBoxKey(event[1]);
        if (key != BoxKey::kNone) {
          box.Key(key);
        } else if (event[0] > 0 && event[0] < 256) {
          box.Sign(static_cast<char>(event[0]));
        }
        dirty = true;
      } else if (kind == kEventDown || kind == kEventUp) {
        MoveLive(event[1], event[2]);
        if (event[0] != 1) continue;
        if (kind == kEventDown) {
          box.Press(input_.liveX, input_.liveY);
        } else {
          box.Release(input_.liveX, input_.liveY);
        }
        dirty = true;
      } else if (kind == kEventMove) {
        MoveLive(event[0], event[1]);
      }
    }
  }
  const int answer = box.Answer();

  // What was typed or clicked for the box stays with the box.
  zolmer_page_box_open(0);
  zolmer_page_clear_events();
  input_.Rehold(zolmer_page_buttons());
  redraw_ = true;

  // As a real clock would have, the clock moved on while the box was open in
  // view; a hidden page stands still, the box with it.
  const double end = zolmer_page_now();
  const double shown = (end - start) - (zolmer_page_hidden_millis() - hiddenAtStart);
  const Millis open = std::llround(pacer_.Speed() * std::max(0.0, shown));
  AdvanceClock(open);
  Rebase(end, lag);
  if (recorder_ != nullptr) recorder_->Answer(answer, open);
  return answer;
}

}  // namespace zolmer
