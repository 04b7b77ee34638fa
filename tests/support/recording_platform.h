// The headless platform as the tests use it: it keeps every tone it plays
// and every wait, with a copy of the screen as it stood when the first tone
// and the first wait began. A log that fails can be asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/headless_platform.h"

namespace zolmer::testing {

using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

class RecordingPlatform : public HeadlessPlatform {
 public:
  explicit RecordingPlatform(std::uint64_t seed = 1) : HeadlessPlatform(seed) {}

  // Frequency and length in ms of every tone, in order.
  std::vector<std::pair<int, Millis>> tones;
  std::vector<Millis> waits;
  std::unique_ptr<Pixels> atFirstTone;
  std::unique_ptr<Pixels> atWait;
  // Writes to the log succeed this many times, then fail; -1 never fails.
  int logWritesLeft = -1;

  int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) override {
    ++boxesShown;
    lastBoxIcon = icon;
    lastBoxButtons = std::string(buttons);
    return HeadlessPlatform::MessageBox(icon, text, defaultButton, buttons);
  }
  int boxesShown = 0;
  int lastBoxIcon = 0;
  std::string lastBoxButtons;

  int TonesPlayed() const { return static_cast<int>(tones.size()); }
  int LastToneFrequency() const { return tones.empty() ? 0 : tones.back().first; }

  void Forget() {
    tones.clear();
    waits.clear();
    atFirstTone.reset();
    atWait.reset();
  }

 protected:
  void PlayTone(int frequency, Millis ms) override {
    if (tones.empty()) atFirstTone = std::make_unique<Pixels>(screen.Pixels());
    tones.emplace_back(frequency, ms);
  }
  void Pause(Millis ms) override {
    if (waits.empty()) atWait = std::make_unique<Pixels>(screen.Pixels());
    waits.push_back(ms);
  }
  bool WriteAll(std::string_view text, std::string& err) override {
    if (logWritesLeft == 0) {
      err = "No space left on device";
      return false;
    }
    if (logWritesLeft > 0) --logWritesLeft;
    return HeadlessPlatform::WriteAll(text, err);
  }
};

}  // namespace zolmer::testing
