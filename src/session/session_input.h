// The two sides of a recorded session as a back end sees them: input played
// in from a script, and input handed out to be recorded.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace zolmer {

// What a script drives: the inputs it queues for the passes to take, and a
// hook before every pass (a window paces there). The headless platform and a
// window replaying a recording both implement it.
class ScriptInput {
 public:
  virtual ~ScriptInput() = default;
  virtual void QueueKey(std::string key) = 0;
  virtual void SetMouse(int x, int y, int buttons) = 0;
  virtual void QueueAnswer(int button, Millis ms) = 0;
  // A box that opened with no answer queued; the run cannot go on.
  virtual bool Unanswered() const = 0;
  virtual const std::string& LastBoxText() const = 0;
  virtual void BeforePass() {}
};

// Where a back end reports the input its passes take.
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // What a pass about to run at clock takes: the keys that became readable
  // and the mouse as it reads it.
  virtual void Pass(Millis clock, const std::vector<std::string>& keys, int x, int y, int buttons) = 0;
  // A message box of the pass now running closed with button after ms of clock.
  virtual void Answer(int button, Millis ms) = 0;
  // The pass about to run is at clock, input or not: told now and then while
  // playing, so that a recording cut off by a kill ends close to the kill.
  virtual void Elapsed(Millis /*clock*/) {}
};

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

// The script's name of a key as ReadKey gives it ("F1", "a", "Hash"), or ""
// when the language has none; and the key of a name, or "".
std::string ScriptKeyName(const std::string& key);
std::string ScriptKeyOfName(const std::string& name);

}  // namespace zolmer
