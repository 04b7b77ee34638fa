// The two sides of a recorded session as a back end sees them: input played
// in from a script, and input handed out to be recorded.
#pragma once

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
  // Whether passes may be skipped now: no key waits, and nothing paced or
  // judged pass by pass stands in the way. BeforePass does not run for
  // skipped passes.
  virtual bool MaySkip() const { return false; }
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

// The script's name of a key as ReadKey gives it ("F1", "a", "Hash"), or ""
// when the language has none; and the key of a name, or "".
std::string ScriptKeyName(const std::string& key);
std::string ScriptKeyOfName(const std::string& name);

}  // namespace zolmer
