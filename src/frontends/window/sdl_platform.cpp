#include "frontends/window/sdl_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include "frontends/shared/message_box.h"
#include "frontends/shared/modal_box.h"
#include "frontends/window/key_map.h"

namespace zolmer {

namespace {

using namespace std::chrono_literals;

// Owed passes are run in batches of at most this many between looks at the
// window, so input is taken and shown promptly also at high speed.
constexpr Millis kMaxBatch = 1000;
// While catching up, events are taken at least this often.
constexpr auto kPumpInterval = 2ms;
// The shortest sleep between batches of owed passes.
constexpr auto kShortestSleep = 1ms;
// A resume's catch-up looks at the window every this much clock (when the
// pump interval has passed), which costs next to nothing per pass; by clock,
// not passes, since skipped stretches of quiet passes are never seen here.
constexpr Millis kCatchUpLookMillis = 1024;
// While playing, the recording learns the clock at least this often, so that
// a resume after a kill gets this close to it.
constexpr auto kElapsedInterval = 1s;
constexpr int kQuestionIcon = 3;
// The range of --speed.
constexpr double kSlowest = 0.1;
constexpr double kFastest = 1000.0;
// The window's scale when the display's size is not known.
constexpr int kScaleWithoutDisplay = 2;
constexpr int kAudioRate = 44100;
constexpr double kToneAmplitude = 6000.0;

// The sound libraries below SDL write their own complaints to stderr when there
// is no sound card; a machine without one should simply run silent, so their
// stderr goes to /dev/null while the device is opened.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

std::chrono::nanoseconds ProcessCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The wall clock in ms, to match against the times of injected input.
double RealMillis() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

Millis WallMillisSinceMidnight() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((Millis{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + millis;
}

int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

int HeldButtons() {
  Uint32 state = SDL_GetMouseState(nullptr, nullptr);
  return ((state & SDL_BUTTON_LMASK) != 0 ? 1 : 0) | ((state & SDL_BUTTON_RMASK) != 0 ? 2 : 0);
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowOptions& options, std::uint64_t seed, std::optional<Millis> start)
    : Platform(start ? *start : WallMillisSinceMidnight(), seed),
      options_(options),
      seed_(seed),
      startClock_(Clock()),
      pacer_(std::clamp(options.speed, kSlowest, kFastest), WallClock::now(), Clock()),
      frame_(static_cast<std::size_t>(kScreenWidth * kScreenHeight)),
      converted_(frame_.size()) {
  auto now = WallClock::now();
  lastPump_ = now;
  lastClose_ = now - 1h;
  lastElapsed_ = now;
  reportStart_ = now;
  reportClock_ = Clock();
  reportCpu_ = ProcessCpuTime();

  // The window's own pixels, not a renderer behind them, so that sending a
  // changed part costs that part only.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The close button asks the quit question; it must not also end SDL's loop.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect usable{};
  const bool displayKnown = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  const BoxRect room{usable.x, usable.y, usable.w, usable.h};
  WindowPlacement place;
  if (displayKnown) {
    place = PlaceWindow(options.scale, room, {});
  } else {
    place.scale = options.scale > 0 ? options.scale : kScaleWithoutDisplay;
    place.x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    place.y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  }
  window_ =
      SDL_CreateWindow("Zolmer", place.x, place.y, kScreenWidth * place.scale, kScreenHeight * place.scale, flags);
  if (window_ == nullptr) {
    openError_ = SDL_GetError();
    return;
  }
  // The window manager's frame is known, where at all, once the window is up.
  WindowBorders borders;
  SDL_PumpEvents();
  if (displayKnown && !options.fullscreen &&
      SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0) {
    const WindowPlacement framed = PlaceWindow(options.scale, room, borders);
    if (framed.scale != place.scale) {
      SDL_SetWindowSize(window_, kScreenWidth * framed.scale, kScreenHeight * framed.scale);
    }
    if (framed.x != place.x || framed.y != place.y) SDL_SetWindowPosition(window_, framed.x, framed.y);
    place = framed;
  }
  if (options.verbose && place.reduced) {
    std::fprintf(stderr, "--scale %d does not fit the display (%d x %d usable); the window opens at scale %d\n",
                 options.scale, usable.w, usable.h, place.scale);
  }
  // The picture goes to the window's own surface, scaled here, so that a
  // present sends only the part that changed.
  if (!PresentPicture(frame_, {})) {
    openError_ = SDL_GetError();
    return;
  }
  SDL_StartTextInput();
  if (!options.mute) OpenAudio();
  UpdateTitle();
}

SdlPlatform::~SdlPlatform() {
  if (audio_ != 0) {
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (scaled_ != nullptr) SDL_FreeSurface(scaled_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlPlatform::OpenAudio() {
  std::string failure;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else {
      SDL_AudioSpec want{};
      want.freq = kAudioRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      SDL_AudioSpec have{};
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (audio_ == 0) {
        failure = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      } else {
        audioRate_ = have.freq;
        SDL_PauseAudioDevice(audio_, 0);
      }
    }
  }
  // Tones still hold the clock for their length (PlayTone), only unheard.
  if (audio_ == 0 && options_.verbose)
    std::fprintf(stderr, "no sound device, running silent (SDL: %s)\n", failure.c_str());
}

// --- Pacing -----------------------------------------------------------------

void SdlPlatform::SetNextDue(std::function<Millis()> nextDue) {
  nextDue_ = std::move(nextDue);
}

void SdlPlatform::PaceBeforePass() {
  // Paused (after a question asked in the pause), nothing is owed.
  if (!paused_) PaceOwed();
  for (;;) {
    if (paused_) WhilePaused();
    if (!quitWanted_ || source_ == InputSource::kOperator) break;
    // A replay's simulation takes no input: the window asks itself.
    quitWanted_ = false;
    if (AskQuit()) return;
  }
  // A rewind is served before any further pass.
  if (source_ != InputSource::kOperator || rewinds_ > 0) return;
  if (quitWanted_) {
    quitWanted_ = false;
    if (paused_) {
      // One pass, for the question alone; the rest of what was given while
      // paused waits for the pause to end.
      input_.TakeKey(ScanKey(kScanEnd), Clock(), recorder_);
      return;
    }
    if (!QuitKeyWaiting()) PushKey(ScanKey(kScanEnd));
  }
  TakeInput();
}

bool SdlPlatform::QuitKeyWaiting() const {
  const std::string end = ScanKey(kScanEnd);
  return std::find(input_.incoming.begin(), input_.incoming.end(), end) != input_.incoming.end() ||
         std::find(input_.keys.begin(), input_.keys.end(), end) != input_.keys.end();
}

void SdlPlatform::SetQuitQuestion(std::string_view text, std::string_view buttons) {
  quitText_ = text;
  quitButtons_ = buttons;
}

bool SdlPlatform::AskQuit() {
  if (AskOperator(kQuestionIcon, quitText_, 1, quitButtons_, false) != 1) return false;
  quitConfirmed_ = true;
  ExitProgram(0);
  return true;
}

// Nothing runs and nothing of the screen changes; the input waits for the
// pass after the pause, but for a quit, which is asked at once.
void SdlPlatform::WhilePaused() {
  if (hasHeld_) {
    hasHeld_ = false;
    heldReady_ = false;
    HandleEvent(heldEvent_);
  }
  while (paused_ && !quitWanted_ && rewinds_ == 0) {
    SDL_Event event;
    if (WaitEvent(event, 100, false)) HandleEvent(event);
    if (redrawNeeded_) Redraw();
  }
  pacer_.Rebase(WallClock::now(), Clock(), 0);
}

int SdlPlatform::TakeRewinds() {
  const int n = rewinds_;
  rewinds_ = 0;
  return n;
}

void SdlPlatform::StartOver() {
  Restart(startClock_, seed_);
  input_ = PassInput{};
  answers_ = AnswerQueue{};
  quitWanted_ = false;
  quitConfirmed_ = false;
  hasHeld_ = false;
  heldReady_ = false;
  batchLeft_ = 0;
  catchUpNextLook_ = 0;
  rewinding_ = true;
}

void SdlPlatform::ShowPausedNow() {
  rewinding_ = false;
  paused_ = true;
  UpdateTitle();
  std::vector<BoxRect> changed;
  screen.TakeChanged();
  ConvertChanged(changed);
  screenChanged_ = false;
  uploadNeeded_ = false;
  PresentPicture(frame_, {});
}

void SdlPlatform::TakeInput() {
  input_.Take(Clock(), recorder_);
}

void SdlPlatform::SetInputSource(InputSource source) {
  // What is still queued from the replay or catch-up is taken as given there.
  if (source == InputSource::kOperator && source_ != InputSource::kOperator) PumpEvents();
  source_ = source;
  batchLeft_ = 0;
  catchUpPercent_ = -1;
  if (source == InputSource::kCatchUp) {
    catchUpBegun_ = WallClock::now();
    catchUpFrom_ = Clock();
  }
  if (source == InputSource::kOperator) {
    // What the operator did during the replay was not for the simulation.
    input_.incoming.clear();
    input_.Rehold(HeldButtons());
    hasHeld_ = false;
    pacer_.Rebase(WallClock::now(), Clock(), 0);
  }
  UpdateTitle();
}

void SdlPlatform::BeforePass() {
  if (source_ == InputSource::kReplay) PaceBeforePass();
  if (source_ == InputSource::kCatchUp) CatchUpLook();
}

void SdlPlatform::CatchUpLook() {
  if (Clock() < catchUpNextLook_) return;
  catchUpNextLook_ = Clock() + kCatchUpLookMillis;
  const WallClock::time_point now = WallClock::now();
  if (catchUpEnd_ > catchUpFrom_ &&
      now - catchUpBegun_ >= std::chrono::duration<double>(options_.catchUpProgressAfterSeconds)) {
    const auto done = static_cast<double>(Clock() - catchUpFrom_) / static_cast<double>(catchUpEnd_ - catchUpFrom_);
    // 100 % only once it is over, when the title goes back to the live one.
    const int percent = std::clamp(static_cast<int>(done * 100.0), 0, 99);
    if (percent != catchUpPercent_) {
      catchUpPercent_ = percent;
      UpdateTitle();
      PumpEvents();
    }
  }
  if (now - lastPump_ < kPumpInterval) return;
  PumpEvents();
  if (redrawNeeded_) Redraw();
  if (quitWanted_) {
    quitWanted_ = false;
    AskQuit();
  }
}

// The pointer goes where the recording clicks, so the replay can be followed.
void SdlPlatform::SetMouse(int x, int y, int buttons) {
  input_.mouseX = x;
  input_.mouseY = y;
  input_.buttons = buttons;
  if (source_ == InputSource::kReplay && buttons != 0 && window_ != nullptr) {
    // The middle of the window pixels that show picture pixel (x, y).
    const int wx = box_.x + (2 * x + 1) * box_.w / (2 * kScreenWidth);
    const int wy = box_.y + (2 * y + 1) * box_.h / (2 * kScreenHeight);
    SDL_WarpMouseInWindow(window_, wx, wy);
  }
}

void SdlPlatform::PaceOwed() {
  if (batchLeft_ > 0) {
    --batchLeft_;
    return;
  }
  for (;;) {
    auto now = WallClock::now();
    const Millis owed = pacer_.Owed(now, Clock());
    if (owed > 0) {
      if (hasHeld_) {
        // The passes owed from before the input came run first, so that it is
        // taken at the pass it would have been taken at without the sleep.
        if (heldReady_ || owed == 1) {
          hasHeld_ = false;
          heldReady_ = false;
          HandleEvent(heldEvent_);
          PumpEvents();
          return;
        }
        heldReady_ = true;
        batchLeft_ = owed - 2;
        return;
      }
      // Presented before new input is taken, so an answer goes out whole.
      PresentIfDue(now);
      if (recorder_ != nullptr && now - lastElapsed_ >= kElapsedInterval) {
        recorder_->Elapsed(Clock());
        lastElapsed_ = now;
      }
      if (now - lastPump_ >= kPumpInterval) PumpEvents();
      // Reported where the clock has caught up, or after twice as long where it cannot.
      if (options_.verbose && now - reportStart_ >= 20s) ReportPacing(now);
      batchLeft_ = std::min(owed, kMaxBatch) - 1;
      return;
    }
    PresentIfDue(now);
    if (options_.verbose) ReportPacing(now);
    // Nothing can happen before the next due pass but input. What changed the
    // screen may have consequences in the next pass, so that one runs anyway;
    // a replay's input comes from the recording, which the due times do not know.
    auto wake = pacer_.WallOf(
        changedSinceWake_ || hasHeld_ || !nextDue_ || source_ == InputSource::kReplay ? Clock() + 1 : nextDue_());
    if (presentWaiting_) wake = std::min(wake, pacer_.NextPresent());
    // At high speed the next pass may be due within microseconds; waking for
    // each would cost more than the passes. Input still wakes at once.
    wake = std::max(wake, now + kShortestSleep);
    changedSinceWake_ = false;
    if (hasHeld_) {
      std::this_thread::sleep_until(wake);
    } else if (WaitForEvent(wake, heldEvent_)) {
      hasHeld_ = true;
    }
  }
}

bool SdlPlatform::WaitForEvent(WallClock::time_point until, SDL_Event& event) {
  for (;;) {
    auto now = WallClock::now();
    if (now >= until) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    if (left < 1) {
      std::this_thread::sleep_until(until);
      return false;
    }
    if (WaitEvent(event, static_cast<int>(std::min<decltype(left)>(left, 1000)), false)) return true;
  }
}

void SdlPlatform::Block(Millis ms) {
  if (source_ == InputSource::kCatchUp) return;
  auto start = WallClock::now();
  // The clock has already moved on by ms; keep it as far from its target after
  // the wait as it was before.
  const Millis lag = pacer_.Lag(start, Clock() - ms);
  auto end = start + pacer_.WallLength(ms);
  for (auto now = start; now < end; now = WallClock::now()) {
    // A replay's box or wait may stand long: its quit question comes at once,
    // and the time it stands open is not part of the wait.
    if (quitWanted_ && source_ == InputSource::kReplay) {
      quitWanted_ = false;
      const std::vector<std::uint32_t> shown = *shown_;
      if (AskQuit()) return;
      Show(shown);
      end += WallClock::now() - now;
      continue;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    if (left < 1) {
      std::this_thread::sleep_until(end);
      break;
    }
    SDL_Event event;
    if (WaitEvent(event, static_cast<int>(std::min<decltype(left)>(left, 16)), false)) {
      HandleEvent(event);
      PumpEvents();
    }
    PresentIfDue(WallClock::now());
  }
  // From the end the wait was meant to have: time it overran is caught up.
  pacer_.Rebase(end, Clock(), lag);
}

// A wait of the simulation lasts ms of simulated time, so ms / speed of the
// wall, like everything else.
void SdlPlatform::Pause(Millis ms) {
  Block(ms);
}

void SdlPlatform::PlayTone(int frequency, Millis ms) {
  if (source_ == InputSource::kCatchUp) return;
  if (audio_ != 0 && frequency > 0 && frequency < audioRate_ / 2) {
    double seconds = std::chrono::duration<double>(pacer_.WallLength(ms)).count();
    auto count = static_cast<std::size_t>(seconds * audioRate_);
    std::vector<Sint16> samples(count);
    double step = static_cast<double>(frequency) / audioRate_;
    for (Sint16& sample : samples) {
      sample = static_cast<Sint16>(tonePhase_ < 0.5 ? kToneAmplitude : -kToneAmplitude);
      tonePhase_ += step;
      tonePhase_ -= std::floor(tonePhase_);
    }
    // A stalled device must not pile up sound to play long after.
    if (SDL_GetQueuedAudioSize(audio_) > static_cast<Uint32>(audioRate_) * sizeof(Sint16)) {
      SDL_ClearQueuedAudio(audio_);
    }
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
  }
  Block(ms);
}

// --- Events -------------------------------------------------------------------

void SdlPlatform::PumpEvents() {
  if (eventSource) eventSource(*this, false);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  lastPump_ = WallClock::now();
}

bool SdlPlatform::WaitEvent(SDL_Event& event, int timeoutMs, bool boxOpen) {
  if (eventSource) eventSource(*this, boxOpen);
  return SDL_WaitEventTimeout(&event, timeoutMs) != 0;
}

bool SdlPlatform::HandleWindowKey(const SDL_Keysym& key, bool repeat) {
  if (IsFullscreenToggle(key.sym, key.mod)) {
    if (!repeat) ToggleFullscreen();
    return true;
  }
  if (key.sym == SDLK_PAUSE || key.sym == SDLK_F9) {
    if (!repeat) {
      paused_ = !paused_;
      UpdateTitle();
    }
    return true;
  }
  // Rewind: only a session played live goes back, also further while a
  // rewind catches up; a replay shows what it replays.
  if (key.sym == SDLK_BACKSPACE) {
    if (!repeat && (source_ == InputSource::kOperator || rewinding_)) ++rewinds_;
    return true;
  }
  if (key.sym == SDLK_F7 || key.sym == SDLK_F8) {
    pacer_.SetSpeed(StepSpeed(pacer_.Speed(), key.sym == SDLK_F8), WallClock::now(), Clock());
    batchLeft_ = 0;
    UpdateTitle();
    return true;
  }
  return false;
}

void SdlPlatform::SetPlanComplete(bool complete) {
  if (complete == planComplete_) return;
  planComplete_ = complete;
  UpdateTitle();
}

void SdlPlatform::UpdateTitle() {
  if (window_ == nullptr) return;
  char title[96];
  char catchUp[32] = "  (inhalen)";
  if (catchUpPercent_ >= 0) std::snprintf(catchUp, sizeof catchUp, "  (inhalen %d %%)", catchUpPercent_);
  const char* source = source_ == InputSource::kReplay ? "  (opname)" : source_ == InputSource::kCatchUp ? catchUp : "";
  std::snprintf(title, sizeof title, "Zolmer  x%g%s%s%s", pacer_.Speed(), source, paused_ ? "  PAUZE" : "",
                planComplete_ ? "  plan complete" : "");
  SDL_SetWindowTitle(window_, title);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  const bool live = source_ == InputSource::kOperator;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pacer_.NoteInput(WallClock::now());
      if (options_.verbose && event.type == SDL_KEYDOWN) std::fprintf(stderr, "key taken at %.3f ms\n", RealMillis());
      break;
    default:
      break;
  }
  // A click that follows a resize before the next present lands in the new picture.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    box_ = PlacePicture(event.window.data1, event.window.data2, options_.fill);
  }
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (HandleWindowKey(event.key.keysym, event.key.repeat != 0)) break;
      std::string key = SimKeyOfKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      // End is the simulation's own key only while it plays live.
      if (key == ScanKey(kScanEnd) && (!live || paused_)) {
        if (event.key.repeat == 0) quitWanted_ = true;
      } else if (live) {
        PushKey(std::move(key));
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (!live) break;
      for (char sign : SimKeysOfText(event.text.text)) PushKey(std::string(1, sign));
      break;
    case SDL_MOUSEMOTION:
      if (live) SetLiveMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!live) break;
      SetLiveMouse(event.button.x, event.button.y);
      input_.Press(ButtonBit(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      if (!live) break;
      SetLiveMouse(event.button.x, event.button.y);
      input_.Release(ButtonBit(event.button.button));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        lastClose_ = WallClock::now();
        quitWanted_ = true;
      } else {
        redrawNeeded_ = true;
      }
      break;
    case SDL_QUIT:
      // Some systems send both for one click on the close button.
      if (WallClock::now() - lastClose_ > 500ms) quitWanted_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      uploadNeeded_ = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::PushKey(std::string key) {
  input_.Give(std::move(key));
}

std::string SdlPlatform::ReadKey() {
  return input_.ReadKey();
}

// Outside the picture (letterbox bars) the mouse is at the nearest edge.
void SdlPlatform::SetLiveMouse(int x, int y) {
  input_.liveX = box_.PictureX(x);
  input_.liveY = box_.PictureY(y);
}

void SdlPlatform::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  redrawNeeded_ = true;
}

// --- Presenting ----------------------------------------------------------------

void SdlPlatform::PresentIfDue(WallClock::time_point now) {
  if (screen.TakeChanged()) {
    screenChanged_ = true;
    changedSinceWake_ = true;
  }
  // An unchanged screen is not presented.
  if (!screenChanged_ && !uploadNeeded_ && !redrawNeeded_) {
    presentWaiting_ = false;
    return;
  }
  if (!pacer_.PresentDue(now)) {
    presentWaiting_ = true;
    return;
  }
  presentWaiting_ = false;
  // Converting and comparing count as presenting, seen or not.
  auto cpuBefore = ProcessCpuTime();
  const bool answer = pacer_.AnswerWaiting();
  std::vector<BoxRect> changed;
  const bool upload = (screenChanged_ || uploadNeeded_) && ConvertChanged(changed);
  screenChanged_ = false;
  // Nor is one whose change nobody can see (a blink colour no pixel shows).
  if (upload || redrawNeeded_) {
    shown_ = &frame_;
    PresentPicture(frame_, redrawNeeded_ || uploadNeeded_ ? std::vector<BoxRect>{} : changed);
    uploadNeeded_ = false;
    ++presents_;
    if (options_.verbose && answer) std::fprintf(stderr, "answer presented at %.3f ms\n", RealMillis());
  }
  pacer_.NotePresent(now, std::chrono::duration_cast<Pacer::Duration>(ProcessCpuTime() - cpuBefore));
}

bool SdlPlatform::ConvertChanged(std::vector<BoxRect>& changed) {
  ConvertScreen(screen, converted_);
  changed = ChangedRects(converted_, frame_);
  if (!uploadNeeded_ && changed.empty()) return false;
  frame_.swap(converted_);
  return true;
}

bool SdlPlatform::PresentPicture(const std::vector<std::uint32_t>& picture, const std::vector<BoxRect>& parts) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  bool whole = parts.empty();
  if (scaled_ == nullptr || scaled_->w != surface->w || scaled_->h != surface->h) {
    if (scaled_ != nullptr) SDL_FreeSurface(scaled_);
    scaled_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled_ == nullptr) return false;
    box_ = PlacePicture(surface->w, surface->h, options_.fill);
    whole = true;
  }
  const WindowPixels pixels{static_cast<std::uint32_t*>(scaled_->pixels),
                            scaled_->pitch / static_cast<int>(sizeof(std::uint32_t)), scaled_->w, scaled_->h};
  if (whole) {
    SDL_FillRect(scaled_, nullptr, SDL_MapRGB(scaled_->format, 0, 0, 0));
    ScaleInto(picture, box_, {0, 0, kScreenWidth, kScreenHeight}, pixels);
    SDL_BlitSurface(scaled_, nullptr, surface, nullptr);
    redrawNeeded_ = false;
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  std::vector<SDL_Rect> rects;
  for (const BoxRect& part : parts) {
    const BoxRect r = ScaleInto(picture, box_, part, pixels);
    if (r.w <= 0 || r.h <= 0) continue;  // cut off in a window smaller than the picture
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_Rect target = rect;
    SDL_BlitSurface(scaled_, &rect, surface, &target);
    rects.push_back(rect);
  }
  if (rects.empty()) return true;
  return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

// Under --verbose, every ten seconds: how well the clock keeps to the wall.
void SdlPlatform::ReportPacing(WallClock::time_point now) {
  if (now - reportStart_ < 10s) return;
  const double wall = std::chrono::duration<double, std::milli>(now - reportStart_).count();
  const double cpu = std::chrono::duration<double, std::milli>(ProcessCpuTime() - reportCpu_).count();
  std::fprintf(stderr, "pacing: clock %.4f of speed x wall, cpu %.2f %%, %.1f presents/s of %.2f ms cpu\n",
               static_cast<double>(Clock() - reportClock_) / (pacer_.Speed() * wall), 100.0 * cpu / wall,
               1000.0 * presents_ / wall, std::chrono::duration<double, std::milli>(pacer_.PresentCost()).count());
  reportStart_ = now;
  reportClock_ = Clock();
  reportCpu_ = ProcessCpuTime();
  presents_ = 0;
}

void SdlPlatform::Show(const std::vector<std::uint32_t>& frame) {
  boxPicture_ = frame;
  shown_ = &boxPicture_;
  uploadNeeded_ = true;
  PresentPicture(boxPicture_, {});
}

void SdlPlatform::Redraw() {
  PresentPicture(*shown_, {});
}

// --- Message box ---------------------------------------------------------------

int SdlPlatform::MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) {
  answers_.Opened(text);
  // Answers a script queued and no pass of it took (a recording that ends just
  // after a box was answered) belong to the boxes of the pass that takes its
  // last keys, which is the first live one; they are in the recording already.
  if (source_ != InputSource::kOperator || !answers_.Empty()) return ReplayAnswer(icon, text, buttons);
  return AskOperator(icon, text, defaultButton, buttons, true);
}

int SdlPlatform::AskOperator(int icon, std::string_view text, int defaultButton, std::string_view buttons,
                             bool moveClock) {
  auto start = WallClock::now();
  const Millis lag = pacer_.Lag(start, Clock());
  // The close button while the quit question stands answers nothing: the
  // question is already asked. Over another box it asks once that one closes.
  const bool quitQuestion = text == quitText_;

  ModalBox box(icon, text, defaultButton, buttons);
  std::vector<std::uint32_t> background(frame_.size());
  ConvertScreen(screen, background);
  std::vector<std::uint32_t> picture;
  bool dirty = true;
  while (box.Answer() == 0) {
    if (dirty) {
      picture = background;
      DrawMessageBox(picture, box.Layout(), box.Highlighted(), box.Pressed());
      Show(picture);
      dirty = false;
    }
    SDL_Event event;
    if (!WaitEvent(event, 100, true)) continue;
    switch (event.type) {
      case SDL_QUIT:
        if (!quitQuestion && WallClock::now() - lastClose_ > 500ms) quitWanted_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          lastClose_ = WallClock::now();
          if (!quitQuestion) quitWanted_ = true;
        } else {
          Redraw();
        }
        break;
      case SDL_KEYDOWN:
        if (IsFullscreenToggle(event.key.keysym.sym, event.key.keysym.mod)) {
          if (event.key.repeat == 0) ToggleFullscreen();
          Redraw();
          break;
        }
        box.Key(BoxKeyOfKeyDown(event.key.keysym.sym, event.key.keysym.mod));
        dirty = true;
        break;
      case SDL_TEXTINPUT:
        for (char sign : SimKeysOfText(event.text.text)) box.Sign(sign);
        break;
      case SDL_MOUSEMOTION:
        SetLiveMouse(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        SetLiveMouse(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
          box.Press(input_.liveX, input_.liveY);
          dirty = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        SetLiveMouse(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
          box.Release(input_.liveX, input_.liveY);
          dirty = true;
        }
        break;
      default:
        break;
    }
  }
  const int answer = box.Answer();

  // What was typed or clicked for the box stays with the box.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  input_.Rehold(HeldButtons());
  uploadNeeded_ = true;

  // As a real clock would have, the clock moved on while the box was open.
  auto end = WallClock::now();
  if (moveClock) {
    // While paused the clock stands still, also for a box.
    const Millis open =
        paused_ ? 0 : std::llround(pacer_.Speed() * std::chrono::duration<double, std::milli>(end - start).count());
    AdvanceClock(open);
    if (recorder_ != nullptr) recorder_->Answer(answer, open);
  }
  pacer_.Rebase(end, Clock(), lag);
  return answer;
}

int SdlPlatform::ReplayAnswer(int icon, std::string_view text, std::string_view buttons) {
  const std::optional<AnswerQueue::Answer> taken = answers_.Take();
  if (!taken) return 0;
  const AnswerQueue::Answer answer = *taken;
  const Millis lag = pacer_.Lag(WallClock::now(), Clock());
  AdvanceClock(answer.ms);
  // Live, the clock goes on from where the box left it, as after AskOperator.
  if (source_ == InputSource::kOperator) pacer_.Rebase(WallClock::now(), Clock(), lag);
  if (source_ == InputSource::kReplay) {
    MessageBoxLayout layout = LayOutMessageBox(icon, text, buttons);
    std::vector<std::uint32_t> picture(frame_.size());
    ConvertScreen(screen, picture);
    DrawMessageBox(picture, layout, std::clamp(answer.button, 1, static_cast<int>(layout.labels.size())), 0);
    Show(picture);
    // The box stands as long as it stood in the recording, at the replay's speed.
    Block(answer.ms);
    uploadNeeded_ = true;
  }
  return answer.button;
}

void SdlPlatform::Notify(std::string_view text) {
  if (source_ == InputSource::kOperator) AskOperator(2, text, 1, "OK", false);
}

void SdlPlatform::SetTextScreen() {
  if (window_ != nullptr) SDL_HideWindow(window_);
}

}  // namespace zolmer
