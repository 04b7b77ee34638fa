// Going on from another moment of a recording: back to an earlier checkpoint
// (rewind), or from a simulated time in the middle of it (take-over).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/sim.h"
#include "session/script.h"
#include "session/session_input.h"

namespace zolmer {

// Where a rewind cuts a recording that is `size` bytes long now: after the
// last checkpoint line that ends before it, or after the header when there is
// none, so a rewind never goes before the start. script is text, parsed.
std::size_t RewindCut(const Script& script, const std::string& text, std::size_t size);

// The recording at path as a rewind of `steps` checkpoints leaves it: its
// text up to the cut, parsed for the replay. Passes run since its last line
// (pastLastLine) count as a step beyond it. cutOff tells whether anything
// goes, which the caller keeps before it cuts the file itself.
struct Rewound {
  std::string text;
  Script script;
  bool cutOff = false;
};
std::optional<Rewound> RewindRecording(const std::string& path, int steps, bool pastLastLine, std::string& err);

// HH:MM or HH:MM:SS as hhmmss; false when the text is neither.
bool ParseSimulatedTime(const std::string& text, long long& hhmmss);
// hhmmss as HH:MM:SS.
std::string SimulatedTimeText(long long hhmmss);

// The text of a "# NAME: text" comment among the lines before the first
// command of a recording (an exercise's title and about), or "".
std::string HeaderNote(const std::string& text, std::string_view name);

struct TakeOver {
  int status = 0;        // of the replay: 0, or why it stopped
  bool reached = false;  // the simulated time was reached before the recording ended
  std::string replayed;  // a recording that replays to the pass it stopped before
};

// Replays the recording (text, parsed as script) on a started Sim until the
// simulated time has reached `until` (hhmmss), stopping within a wait where
// it must; what was replayed comes back as a recording of its own.
TakeOver ReplayUntil(Sim& sim, ScriptInput& input, const Script& script, const std::string& text, long long until);

}  // namespace zolmer
