// What the window and the page hand the passes: the operator's keys and mouse
// gathered between passes, and what the pass now running took of them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "session/session_input.h"

namespace zolmer {

// A window back end's input: what the operator gave since the last pass, and
// what the pass now running sees, taken all at once so a pass sees one state.
struct PassInput {
  static constexpr std::size_t kMaxQueuedKeys = 64;
  std::deque<std::string> incoming;  // keys given, for the next pass
  std::deque<std::string> keys;      // keys a pass has taken, for ReadKey
  int liveX = 0;
  int liveY = 0;
  int held = 0;
  int pending = 0;  // presses no pass has taken yet, so a quick click counts
  int mouseX = 0;
  int mouseY = 0;
  int buttons = 0;

  // A key the operator gave; beyond kMaxQueuedKeys waiting, keys are dropped.
  void Give(std::string key);
  // Mouse buttons (1 left, 2 right) went down or up.
  void Press(int bits) {
    held |= bits;
    pending |= bits;
  }
  void Release(int bits) { held &= ~bits; }
  // After a box or a replay, which took the presses meant for it: the passes
  // go on with the buttons held now.
  void Rehold(int heldNow) {
    held = heldNow;
    pending = 0;
  }
  // The next key the running pass took, or "".
  std::string ReadKey();

  // Hands the pass about to run at clock its keys and one mouse reading, and
  // reports them to the recorder when there is one.
  void Take(Millis clock, InputRecorder* recorder);
  // Hands the pass the one key alone, the mouse as the last pass saw it;
  // what else was given stays for later passes.
  void TakeKey(std::string key, Millis clock, InputRecorder* recorder);
};

}  // namespace zolmer
