/*
 * Cuts a recording back to an earlier checkpoint, or replays it until the simulation reaches a
 * given time of day. Both work on the text and the parsed script side by side: the line number in
 * a command is turned into a byte offset, so the text can be cut exactly where the commands stop.
 * The script must therefore have been parsed from that same text, or from a longer one that begins
 * with it.
 */
#include "session/take_over.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace zolmer {
namespace {

// Where each line begins, from line 1; one more entry for the end.
std::vector<std::size_t> LineStarts(const std::string& text) {
  // Entry 0 is filler so that a line number can be the index: "a\nb" gives 0, 0, 2, 3. A text
  // ending in a newline already has its end as the last entry.
  std::vector<std::size_t> starts{0, 0};
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

// A line past the last one yields the end of the text.
std::size_t StartOfLine(const std::vector<std::size_t>& starts, int line) {
  return starts[std::min(static_cast<std::size_t>(line), starts.size() - 1)];
}

// 93015 is 9:30:15, which gives 34215.
long long Seconds(long long hhmmss) {
  return (hhmmss / 10000 * 60 + hhmmss / 100 % 100) * 60 + hhmmss % 100;
}

long long SimulatedSeconds(const Station& st) {
  return Seconds(st.SimTime * 100LL + st.SimSeconds);
}

}  // namespace

// Finds the last checkpoint line that ends strictly before size, so feeding the result back in
// steps one checkpoint further each time. With none left it falls to the start of the first
// command, which keeps the header; the final min stops a cut already there from growing.
std::size_t RewindCut(const Script& script, const std::string& text, std::size_t size) {
  const std::vector<std::size_t> starts = LineStarts(text);
  std::size_t cut = script.commands.empty() ? text.size() : StartOfLine(starts, script.commands.front().line);
  for (const ScriptCommand& cmd : script.commands) {
    if (cmd.op != ScriptOp::Checkpoint) continue;
    const std::size_t end = StartOfLine(starts, cmd.line + 1);
    if (end < size) cut = std::max(cut, end);
  }
  return std::min(cut, size);
}

std::optional<Rewound> RewindRecording(const std::string& path, int steps, bool pastLastLine, std::string& err) {
  Rewound rewound;
  if (!ReadScriptFile(path, rewound.text, err)) {
    err = "cannot read the recording " + path + ": " + err;
    return std::nullopt;
  }
  const std::optional<Script> whole = ParseScript(path, rewound.text, err, true);
  if (!whole) return std::nullopt;
  // Starting one past the end lets a checkpoint on the last line count: with checkpoints ending at
  // 40 and 90 of 90 bytes, one step gives 90, otherwise 40.
  std::size_t cut = rewound.text.size() + (pastLastLine ? 1 : 0);
  for (int i = 0; i < steps; ++i) cut = RewindCut(*whole, rewound.text, cut);
  rewound.cutOff = cut < rewound.text.size();
  rewound.text.resize(cut);
  std::optional<Script> script = ParseScript(path, rewound.text, err, true);
  if (!script) return std::nullopt;
  rewound.script = std::move(*script);
  return rewound;
}

std::string HeaderNote(const std::string& text, std::string_view name) {
  const std::string mark = "# " + std::string(name) + ": ";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    if (line.starts_with(mark)) return std::string(line.substr(mark.size()));
    // The first real command ends the header, so a matching comment further down is not taken.
    if (!line.empty() && line[0] != '#' && !line.starts_with("seed ") && !line.starts_with("start ")) break;
    at = end + 1;
  }
  return {};
}

// Takes HH:MM or HH:MM:SS, so "09:30" gives 93000; hhmmss is left untouched on failure.
bool ParseSimulatedTime(const std::string& text, long long& hhmmss) {
  if (text.size() != 5 && text.size() != 8) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool colon = i == 2 || i == 5;
    if (colon ? text[i] != ':' : (text[i] < '0' || text[i] > '9')) return false;
  }
  const int h = (text[0] - '0') * 10 + (text[1] - '0');
  const int m = (text[3] - '0') * 10 + (text[4] - '0');
  const int s = text.size() == 8 ? (text[6] - '0') * 10 + (text[7] - '0') : 0;
  if (h > 23 || m > 59 || s > 59) return false;
  hhmmss = (h * 100LL + m) * 100 + s;
  return true;
}

std::string SimulatedTimeText(long long hhmmss) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  return text;
}

TakeOver ReplayUntil(Sim& sim, ScriptInput& input, const Script& script, const std::string& text, long long until) {
  TakeOver result;
  const std::vector<std::size_t> starts = LineStarts(text);
  const long long target = Seconds(until);
  ScriptRunner runner(sim, input, script);
  Platform& io = sim.io;
  auto reached = [&] { return SimulatedSeconds(sim.st) >= target; };
  // Keys not yet read by a pass: each may put the time 10 s forward (".").
  long long keysUnread = 0;
  for (const ScriptCommand& cmd : script.commands) {
    if (cmd.op == ScriptOp::Key) ++keysUnread;
    // A checkpoint right where the time is reached is part of the way there.
    if (reached() && cmd.op != ScriptOp::Checkpoint) {
      result.reached = true;
      result.replayed = text.substr(0, StartOfLine(starts, cmd.line));
      return result;
    }
    if (cmd.op != ScriptOp::Wait || reached()) {
      // The program's own exit code wins over 2, which stands for a command that could not be
      // carried out.
      if (!runner.Execute(cmd) || io.ExitRequested()) {
        result.status = io.ExitRequested() ? io.ExitCode() : 2;
        return result;
      }
      continue;
    }
    // A simulated second takes at least a second of clock, so a stretch that
    // ends two seconds (and the keys' jumps) short of the target cannot pass
    // it; the last seconds go a pass at a time.
    const Millis end = io.Clock() + cmd.a;
    // With 100 s to go and no keys unread the next part is 98000 ms; one unread key makes it
    // 88000.
    const long long margin = 2 + 10 * keysUnread;
    // Cleared only after margin is taken, so this wait still allows for the jumps; a wait with
    // fewer ms than keys leaves the count standing for the next.
    if (cmd.a >= keysUnread) keysUnread = 0;
    while (io.Clock() < end && !reached()) {
      const long long left = target - SimulatedSeconds(sim.st) - margin + 2;
      ScriptCommand part = cmd;
      part.a = std::min<long long>(end - io.Clock(), left > 2 ? (left - 2) * 1000 : 1);
      if (!runner.Execute(part) || io.ExitRequested()) {
        result.status = io.ExitRequested() ? io.ExitCode() : 2;
        return result;
      }
    }
    if (io.Clock() < end) {
      // Reached 1200 ms before the end of a 5000 ms wait, the text gets "wait 3800" in place of
      // that line.
      const Millis done = cmd.a - (end - io.Clock());
      result.reached = true;
      result.replayed = text.substr(0, StartOfLine(starts, cmd.line));
      if (done > 0) result.replayed += "wait " + std::to_string(done) + "\n";
      return result;
    }
  }
  // The last command may itself have reached the time, so this is asked once more.
  result.reached = reached();
  result.replayed = text;
  return result;
}

}  // namespace zolmer
