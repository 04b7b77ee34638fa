// A started simulation on the recording platform, with what it recorded
// during start-up forgotten.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "frame/main_loop.h"
#include "support/recording_platform.h"
#include "support/test_sim.h"

namespace zolmer::testing {

struct RecordingSim {
  RecordingSim() : io(std::make_unique<RecordingPlatform>()), sim(std::make_unique<Sim>(*io, TempPath("ZOLMER.LOG"))) {
    StartUp(*sim);
    io->Forget();
  }
  ~RecordingSim() {
    io->CloseFile();
    unlink(sim->logPath.c_str());
  }
  RecordingSim(const RecordingSim&) = delete;
  RecordingSim& operator=(const RecordingSim&) = delete;

  Station& st() { return sim->st; }
  Screen& screen() { return io->screen; }
  std::string Log() const { return ReadFile(sim->logPath); }

  std::unique_ptr<RecordingPlatform> io;
  std::unique_ptr<Sim> sim;
};

// Six pairs of tones, each tone `ticks` long.
inline std::vector<std::pair<int, Millis>> SixPairs(int high, int low, int ticks) {
  std::vector<std::pair<int, Millis>> tones;
  for (int i = 0; i < 6; ++i) {
    tones.emplace_back(high, TicksToMillis(ticks));
    tones.emplace_back(low, TicksToMillis(ticks));
  }
  return tones;
}

inline std::uint8_t PixelOf(const Pixels& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// The one colour other than the background inside the rectangle, -1 when
// there is none or more than one.
inline int InkIn(const Pixels& pixels, int x1, int y1, int x2, int y2, int background) {
  int ink = -1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int pixel = PixelOf(pixels, x, y);
      if (pixel == background) continue;
      if (ink != -1 && ink != pixel) return -1;
      ink = pixel;
    }
  }
  return ink;
}

// The colour of the tab label "Communicatie" on the panel grey.
inline int LabelInk(const Pixels& pixels) {
  return InkIn(pixels, 434, 250, 529, 257, 1);
}

}  // namespace zolmer::testing
