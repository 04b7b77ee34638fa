/*
 * Turns a session's input into script text, timed by the difference between pass clocks. Begin or
 * Continue must first set the clock and mouse to measure from; the input methods then write
 * through Line, which adds the waits. The remembered mouse is the one a replay would have at that
 * point, so a reading that matches it adds nothing. TakeNew hands out the growing text piece by
 * piece while the whole is kept.
 */
#include "platform/web/recorder.h"

#include <array>
#include <cstdio>
#include <utility>

namespace zolmer {
namespace {

struct NamedScan {
  int scan;
  const char* name;
};

// The keys the headless script can name; the rest of the scan codes mean
// nothing to the simulation.
constexpr std::array<NamedScan, 11> kNamedScans{{
    {kScanF1, "F1"},
    {kScanF2, "F2"},
    {kScanF3, "F3"},
    {kScanF5, "F5"},
    {kScanF6, "F6"},
    {kScanHome, "Home"},
    {kScanUp, "Up"},
    {kScanPgUp, "PgUp"},
    {kScanEnd, "End"},
    {kScanDown, "Down"},
    {kScanPgDn, "PgDn"},
}};

// Callers deal with 0 first, as every value but 1 and 2 comes out as "both".
const char* ButtonName(int buttons) {
  return buttons == 1 ? "left" : buttons == 2 ? "right" : "both";
}

}  // namespace

std::optional<std::string> BrowserKeyName(const std::string& key) {
  // A special key is two characters, a zero and then its scan code.
  if (key.size() == 2 && key[0] == '\0') {
    for (const NamedScan& named : kNamedScans) {
      if (key[1] == static_cast<char>(named.scan)) return std::string(named.name);
    }
    return std::nullopt;
  }
  if (key == " ") return std::string("Space");
  // '#' would start a comment in the script.
  if (key.size() == 1 && key[0] > ' ' && key[0] < 127 && key[0] != '#') return key;
  return std::nullopt;
}

// Hours are not wrapped at 24: 3723004 gives "01:02:03.004" and 90000000 gives "25:00:00.000".
std::string ClockText(Millis clock) {
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(clock / 3600000),
                static_cast<long long>(clock / 60000 % 60), static_cast<long long>(clock / 1000 % 60),
                static_cast<long long>(clock % 1000));
  return text;
}

void BrowserRecorder::Begin(const std::string& version, std::uint64_t seed, Millis sessionStart, Millis startClock) {
  text_ = "# Zolmer session recorded in the browser by version " + version + "\n";
  text_ += "# seed " + std::to_string(seed) + "\n";
  text_ += "# start " + ClockText(sessionStart) + "\n";
  text_ += "# replay: zolmer --headless --script FILE --seed " + std::to_string(seed) + "\n";
  // Nothing counts as taken yet, so the first TakeNew includes the header.
  taken_ = 0;
  lastClock_ = startClock;
  x_ = y_ = buttons_ = 0;
}

void BrowserRecorder::Continue(std::string text, Millis lastClock, int mouseX, int mouseY, int buttons) {
  text_ = std::move(text);
  // The stored text counts as taken, so TakeNew returns only lines added after it.
  taken_ = text_.size();
  lastClock_ = lastClock;
  x_ = mouseX;
  y_ = mouseY;
  buttons_ = buttons;
}

void BrowserRecorder::Line(Millis passClock, const std::string& line) {
  // Inputs of the same pass share one wait: after clock 1000, two at 1055 give "wait 55" once,
  // then both lines.
  if (passClock > lastClock_) {
    text_ += "wait " + std::to_string(passClock - lastClock_) + "\n";
    lastClock_ = passClock;
  }
  text_ += line;
  text_ += '\n';
}

void BrowserRecorder::Key(Millis passClock, const std::string& name) {
  Line(passClock, "key " + name);
}

void BrowserRecorder::Buttons(Millis passClock, int buttons, int x, int y) {
  // Movement with no button down is left to Position; with one held, a move writes a new hold.
  if (buttons == buttons_ && (buttons == 0 || (x == x_ && y == y_))) return;
  if (buttons == 0) {
    Line(passClock, "release");
  } else {
    Line(passClock, std::string("hold ") + ButtonName(buttons) + " " + std::to_string(x) + " " + std::to_string(y));
    x_ = x;
    y_ = y;
  }
  // A release leaves x_ and y_ alone, because the script's release carries no position.
  buttons_ = buttons;
}

// A position read with no button held: a hold and a release at once leave the
// replay's mouse there with no button down.
void BrowserRecorder::Position(Millis passClock, int x, int y) {
  if (x == x_ && y == y_) return;
  if (buttons_ != 0) {
    Line(passClock, std::string("hold ") + ButtonName(buttons_) + " " + std::to_string(x) + " " + std::to_string(y));
  } else {
    Line(passClock, "hold left " + std::to_string(x) + " " + std::to_string(y));
    Line(passClock, "release");
  }
  x_ = x;
  y_ = y;
}

void BrowserRecorder::Answer(Millis passClock, int button, Millis openMillis) {
  Line(passClock, "answer " + std::to_string(button) + " " + std::to_string(openMillis));
}

std::string BrowserRecorder::TakeNew() {
  std::string fresh = text_.substr(taken_);
  taken_ = text_.size();
  return fresh;
}

}  // namespace zolmer
