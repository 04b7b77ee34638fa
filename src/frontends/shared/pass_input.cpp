/*
 * Buffers input between passes, so that what a running pass reads changes only when Take or
 * TakeKey hands it more.
 */
#include "frontends/shared/pass_input.h"

#include <utility>
#include <vector>

namespace zolmer {

void PassInput::Give(std::string key) {
  if (!key.empty() && incoming.size() < kMaxQueuedKeys) incoming.push_back(std::move(key));
}

std::string PassInput::ReadKey() {
  if (keys.empty()) return {};
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

void PassInput::Take(Millis clock, InputRecorder* recorder) {
  std::vector<std::string> taken;
  // Keys that do not fit stay in incoming, in order, for a later pass.
  while (!incoming.empty() && keys.size() < kMaxQueuedKeys) {
    taken.push_back(incoming.front());
    keys.push_back(std::move(incoming.front()));
    incoming.pop_front();
  }
  mouseX = liveX;
  mouseY = liveY;
  // A click pressed and released between passes has left held but not pending: 0 | 1 still shows
  // the left button.
  buttons = held | pending;
  pending = 0;
  if (recorder != nullptr) recorder->Pass(clock, taken, mouseX, mouseY, buttons);
}

void PassInput::TakeKey(std::string key, Millis clock, InputRecorder* recorder) {
  if (keys.size() >= kMaxQueuedKeys) return;
  keys.push_back(key);
  if (recorder != nullptr) recorder->Pass(clock, {std::move(key)}, mouseX, mouseY, buttons);
}

}  // namespace zolmer
