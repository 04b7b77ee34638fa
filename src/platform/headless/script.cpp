/*
 * Reads, checks and runs scripts that drive the simulation, and prepares session recordings for
 * replay. ReadScriptFile loads a bounded text, ParseScript turns it into commands that remember
 * their line numbers, and Runner carries them out in order, feeding ScriptInput and calling
 * RunPass. RunHeadless joins these steps for one script file, while ReadRecording only parses a
 * recording and cuts off its ending. The whole script is parsed before its first command runs, so
 * a mistake on the last line stops it before the simulation starts.
 */
#include "platform/headless/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "frame/main_loop.h"
#include "model/recorder.h"
#include "model/state_dump.h"
#include "model/state_hash.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"

namespace zolmer {
namespace {

// Twenty-four hours: the longest an until may run on the platform's clock and the longest answer
// delay. A wait may ask for 30 times as much.
constexpr Millis kUntilLimit = 24LL * 3600 * 1000;
// Bounds that keep a wrong file (a device, a huge one) from eating memory; a
// recorded session stays far below them.
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxScriptBytes = 32U << 20;
// Script text echoed in a message is cut to about this many signs.
constexpr std::size_t kQuotedLength = 60;

// A pass runs in these; the header of a recording must come before them.
bool RunsPasses(ScriptOp op) {
  switch (op) {
    case ScriptOp::Wait:
    case ScriptOp::Until:
    case ScriptOp::Click:
    case ScriptOp::RightClick:
    case ScriptOp::Both:
    case ScriptOp::Section:
    case ScriptOp::Signal:
      return true;
    // Key, hold, release and answer only prepare input for a later pass, and checkpoint, shot and
    // dump run none, so a seed or start may still follow them.
    default:
      return false;
  }
}

// HH:MM:SS.mmm as milliseconds since midnight.
bool ParseClock(const std::string& word, Millis& value) {
  int h = 0, m = 0, s = 0, ms = 0;
  char tail = 0;
  const int n = std::sscanf(word.c_str(), "%2d:%2d:%2d.%3d%c", &h, &m, &s, &ms, &tail);
  // A fifth conversion means that text follows the milliseconds. The length test demands
  // full-width fields: 9:00:00.000 has 11 characters and is refused.
  if (n != 4 || word.size() != 12 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0) return false;
  // 01:02:03.004 becomes 3723 seconds and 4 ms, so 3723004.
  value = ((h * 60LL + m) * 60 + s) * 1000 + ms;
  return true;
}

// Lower case only, because the checkpoint compares the word as text with what StateHash returns.
bool IsHash(const std::string& word) {
  return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool AllDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only: no sign, no blank, no base prefix.
bool ParseInt(const std::string& word, long long& value) {
  if (!AllDigits(word)) return false;
  const char* end = word.data() + word.size();
  // A row of digits too long for the type passes the test above and is refused here by the error
  // code.
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// HH:MM or HH:MM:SS as hhmm * 100 + ss. Hours run to 99, as the simulated
// time runs on past midnight.
bool ParseTime(const std::string& word, long long& value) {
  if (word.size() != 5 && word.size() != 8) return false;
  const std::string_view w = word;
  // The length test has to come first: it guarantees that these positions exist.
  if (w[2] != ':' || (w.size() == 8 && w[5] != ':')) return false;
  if (!AllDigits(w.substr(0, 2)) || !AllDigits(w.substr(3, 2)) || (w.size() == 8 && !AllDigits(w.substr(6, 2)))) {
    return false;
  }
  const int h = (w[0] - '0') * 10 + (w[1] - '0');
  const int m = (w[3] - '0') * 10 + (w[4] - '0');
  const int s = w.size() == 8 ? (w[6] - '0') * 10 + (w[7] - '0') : 0;
  if (m > 59 || s > 59) return false;
  // 15:30 gives 153000 and 24:05:10 gives 240510, the same form as SimClockValue, so the two
  // compare as plain numbers.
  value = (h * 100 + m) * 100LL + s;
  return true;
}

// Carries the file name and line number into each message. Fail returns false, so checks can be
// chained with && and stop at the first one that fails, whose text stays in err.
struct Parser {
  const std::string& file;
  int line;
  std::string err;

  bool Fail(const std::string& what) {
    err = file + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  // Both bounds are allowed values. On failure value may already hold the rejected number, so the
  // caller has to drop the command.
  bool Number(const std::string& word, const char* what, long long lo, long long hi, long long& value) {
    if (!ParseInt(word, value) || value < lo || value > hi) {
      return Fail(std::string("bad ") + what + " '" + QuoteScriptText(word) + "' (expected " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ")");
    }
    return true;
  }
  bool Point(const std::vector<std::string>& words, std::size_t at, ScriptCommand& cmd, long long& x, long long& y) {
    (void)cmd;
    // Reads two words from position at, so the number of words must have been checked before.
    return Number(words[at], "x", 0, kScreenWidth - 1, x) && Number(words[at + 1], "y", 0, kScreenHeight - 1, y);
  }
};

// Fills cmd from the words of one line, of which there must be at least one. The meaning of a, b
// and c depends on the command: a click keeps x and y in a and b, while hold keeps the buttons in
// a and the point in b and c. Argument counts are checked before an argument is read.
bool ParseLine(Parser& p, const std::vector<std::string>& words, ScriptCommand& cmd) {
  const std::string& name = words[0];
  const std::size_t args = words.size() - 1;
  auto arity = [&](std::size_t lo, std::size_t hi, const char* usage) {
    if (args < lo || args > hi) return p.Fail("usage: " + std::string(usage));
    return true;
  };
  if (name == "wait") {
    cmd.op = ScriptOp::Wait;
    // The upper bound is 2592000000 ms, more than a signed 32-bit number can hold.
    return arity(1, 1, "wait MS") && p.Number(words[1], "milliseconds", 0, kUntilLimit * 30, cmd.a);
  }
  if (name == "until") {
    cmd.op = ScriptOp::Until;
    if (!arity(1, 1, "until HH:MM[:SS]")) return false;
    if (!ParseTime(words[1], cmd.a))
      return p.Fail("bad time '" + QuoteScriptText(words[1]) + "' (expected HH:MM or HH:MM:SS)");
    return true;
  }
  if (name == "key") {
    cmd.op = ScriptOp::Key;
    if (!arity(1, 1, "key NAME")) return false;
    // The name is translated while parsing, so an unknown key is reported before anything runs.
    cmd.text = ScriptKeyOfName(words[1]);
    if (cmd.text.empty()) return p.Fail("unknown key '" + QuoteScriptText(words[1]) + "'");
    return true;
  }
  if (name == "click" || name == "rclick" || name == "both") {
    cmd.op = name == "click" ? ScriptOp::Click : name == "rclick" ? ScriptOp::RightClick : ScriptOp::Both;
    return arity(2, 2, (name + " X Y").c_str()) && p.Point(words, 1, cmd, cmd.a, cmd.b);
  }
  if (name == "hold") {
    cmd.op = ScriptOp::Hold;
    if (!arity(3, 3, "hold left|right|both X Y")) return false;
    const std::string& which = words[1];
    // The buttons add up as bits: left 1, right 2, both 3, the same values that Click passes on. 0
    // marks an unknown word.
    cmd.a = which == "left" ? 1 : which == "right" ? 2 : which == "both" ? 3 : 0;
    if (cmd.a == 0) return p.Fail("bad button '" + QuoteScriptText(which) + "' (expected left, right or both)");
    return p.Point(words, 2, cmd, cmd.b, cmd.c);
  }
  if (name == "release") {
    cmd.op = ScriptOp::Release;
    return arity(0, 0, "release");
  }
  if (name == "section") {
    cmd.op = ScriptOp::Section;
    return arity(1, 1, "section N") && p.Number(words[1], "section row", 1, kSectionCount, cmd.a);
  }
  if (name == "signal") {
    cmd.op = ScriptOp::Signal;
    return arity(1, 1, "signal N") && p.Number(words[1], "signal row", 1, kSignalCount, cmd.a);
  }
  if (name == "answer") {
    cmd.op = ScriptOp::Answer;
    if (!arity(1, 2, "answer N [MS]") || !p.Number(words[1], "button", 1, 9, cmd.a)) return false;
    // The delay is optional; without it cmd.b keeps its initial value.
    return args < 2 || p.Number(words[2], "milliseconds", 0, kUntilLimit, cmd.b);
  }
  if (name == "checkpoint") {
    cmd.op = ScriptOp::Checkpoint;
    if (!arity(1, 1, "checkpoint HASH")) return false;
    if (!IsHash(words[1]))
      return p.Fail("bad hash '" + QuoteScriptText(words[1]) + "' (expected 16 hexadecimal digits)");
    cmd.text = words[1];
    return true;
  }
  if (name == "shot" || name == "dump") {
    cmd.op = name == "shot" ? ScriptOp::Shot : ScriptOp::Dump;
    if (!arity(1, 1, (name + " FILE").c_str())) return false;
    // A path is a single word, so it cannot contain a blank, nor a '#', which starts a comment.
    cmd.text = words[1];
    return true;
  }
  return p.Fail("unknown command '" + QuoteScriptText(name) + "'");
}

// Simulated time as hhmm * 100 + ss, comparable with an until target.
long long SimClockValue(const Station& st) {
  // 15:30 and 12 seconds gives 1530 * 100 + 12 = 153012.
  return st.SimTime * 100LL + st.SimSeconds;
}

// seed and start set what the run starts from, so they come before any pass.
bool ParseHeader(Parser& p, const std::vector<std::string>& words, bool passRun, Script& script) {
  const std::string& name = words[0];
  if (passRun) return p.Fail(name + " is only valid before the first pass");
  if (words.size() != 2) return p.Fail("usage: " + name + (name == "seed" ? " N" : " HH:MM:SS.mmm"));
  if (name == "seed") {
    // This asks whether a seed was given, not what it is, so an earlier seed of 0 also counts.
    if (script.seed) return p.Fail("a second seed");
    std::uint64_t seed = 0;
    const char* end = words[1].data() + words[1].size();
    // Parsed as unsigned, so a minus sign is refused, as is a number beyond 64 bits.
    const auto result = std::from_chars(words[1].data(), end, seed);
    if (result.ec != std::errc() || result.ptr != end) {
      return p.Fail("bad seed '" + QuoteScriptText(words[1]) + "' (expected a whole number from 0 up)");
    }
    script.seed = seed;
    return true;
  }
  if (script.start) return p.Fail("a second start");
  Millis start = 0;
  if (!ParseClock(words[1], start))
    return p.Fail("bad clock '" + QuoteScriptText(words[1]) + "' (expected HH:MM:SS.mmm)");
  script.start = start;
  return true;
}

class Runner {
 public:
  Runner(Sim& sim, ScriptInput& input, const Script& script) : sim_(sim), io_(sim.io), input_(input), script_(script) {}

  // Execute returns false only after Fail has printed the reason, and that gives code 2. When an
  // exit is requested during a command, Execute returns true and the test below hands back the
  // platform's own exit code.
  int Run() {
    for (const ScriptCommand& cmd : script_.commands) {
      line_ = cmd.line;
      if (!Execute(cmd)) return 2;
      if (io_.ExitRequested()) return io_.ExitCode();
    }
    return 0;
  }

 private:
  bool Fail(const std::string& what) {
    std::cerr << script_.file << ":" << line_ << ": " << what << '\n';
    return false;
  }

  // One pass; false when the run has to stop.
  bool Pass() {
    input_.BeforePass();
    // The window may have been closed before the pass (during a replay).
    if (io_.ExitRequested()) return false;
    RunPass(sim_);
    // Tested before the exit request, so an unanswered box is reported even when the pass also
    // asked to exit.
    if (input_.Unanswered()) {
      return Fail("a message box (\"" + input_.LastBoxText() + "\") opened with no answer queued");
    }
    return !io_.ExitRequested();
  }

  // Takes two passes, one with the buttons down and one with them up, so that the next click
  // starts from released buttons. If the first pass stops the run, the second is left out.
  bool Click(int x, int y, int buttons) {
    input_.SetMouse(x, y, buttons);
    if (!Pass()) return !input_.Unanswered();
    input_.SetMouse(x, y, 0);
    return Pass() || !input_.Unanswered();
  }

  bool Execute(const ScriptCommand& cmd) {
    const auto x = static_cast<int>(cmd.a);
    const auto y = static_cast<int>(cmd.b);
    switch (cmd.op) {
      case ScriptOp::Wait: {
        // The clock is compared between passes, so the wait ends at the first pass boundary at or
        // after the target. A wait of 0 runs no pass.
        const Millis target = io_.Clock() + cmd.a;
        while (io_.Clock() < target) {
          if (!Pass()) return !input_.Unanswered();
        }
        return true;
      }
      case ScriptOp::Until: {
        // Measured on the platform's clock, so a simulated time that stands still cannot keep the
        // loop going as long as that clock runs.
        const Millis limit = io_.Clock() + kUntilLimit;
        // A time below the current one is the next day's: the simulated time
        // runs on past 24:00 without a wrap.
        long long target = cmd.a;
        // At 15:30:00, until 15:00 becomes 150000 + 240000 = 390000, shown as 39:00:00. A target
        // equal to the current time is left as it is and runs no pass.
        if (target < SimClockValue(sim_.st)) target += 240000;
        while (SimClockValue(sim_.st) < target) {
          if (io_.Clock() >= limit)
            return Fail("the simulated time did not reach " + FormatTime(target) + " within 24 hours");
          if (!Pass()) return !input_.Unanswered();
        }
        return true;
      }
      // Like hold, release and answer, this only changes the input; it takes effect in a later
      // command that runs a pass.
      case ScriptOp::Key:
        input_.QueueKey(cmd.text);
        return true;
      case ScriptOp::Click:
        return Click(x, y, 1);
      case ScriptOp::RightClick:
        return Click(x, y, 2);
      case ScriptOp::Both:
        return Click(x, y, 3);
      case ScriptOp::Hold:
        input_.SetMouse(static_cast<int>(cmd.b), static_cast<int>(cmd.c), static_cast<int>(cmd.a));
        return true;
      case ScriptOp::Release:
        // Keeps the pointer where it is, so only the buttons change.
        input_.SetMouse(io_.MouseX(), io_.MouseY(), 0);
        return true;
      case ScriptOp::Section: {
        const int s = x;
        // The position is looked up when the command runs. The parser has already limited the row
        // to 1 to kSectionCount.
        return Click(sim_.st.SectionLabelX[s] + 10, sim_.st.SectionLabelY[s] + 2, 1);
      }
      case ScriptOp::Signal: {
        const int g = x;
        return Click(sim_.st.SignalX[g], sim_.st.SignalY[g], 1);
      }
      case ScriptOp::Answer:
        input_.QueueAnswer(x, cmd.b);
        return true;
      case ScriptOp::Checkpoint:
        // A difference ends the run with code 2, so the commands after it never work on a state
        // that has drifted from the recording.
        if (StateHash(sim_) != cmd.text) return Fail("the state differs from the recording here");
        return true;
      case ScriptOp::Shot: {
        if (IsTheLog(cmd.text)) return Fail("the screenshot " + QuoteScriptText(cmd.text) + " would overwrite the log");
        std::string err;
        if (!WritePng(io_.screen, cmd.text, err)) return Fail("cannot write the screenshot " + cmd.text + ": " + err);
        return true;
      }
      case ScriptOp::Dump: {
        if (IsTheLog(cmd.text)) return Fail("the state dump " + QuoteScriptText(cmd.text) + " would overwrite the log");
        std::string err;
        if (!WriteStateDump(sim_, cmd.text, err)) return Fail("cannot write the state dump " + cmd.text + ": " + err);
        return true;
      }
    }
    // Every case above returns, so only an op without a case gets here.
    return Fail("unhandled command");
  }

  // The path names the running log, by its name or by another way to it.
  bool IsTheLog(const std::string& path) const {
    struct stat target {};
    // A file that does not exist yet cannot be the log. Otherwise device and inode are compared,
    // which also recognises the log through a link or another spelling of its path.
    if (stat(path.c_str(), &target) != 0) return false;
    struct stat log {};
    return stat(sim_.logPath.c_str(), &log) == 0 && target.st_dev == log.st_dev && target.st_ino == log.st_ino;
  }

  static std::string FormatTime(long long hhmmss) {
    char text[64];
    // The hours are not brought back below 24, so a target on the next day reads 39:00:00.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
    return text;
  }

  Sim& sim_;
  Platform& io_;
  ScriptInput& input_;
  const Script& script_;
  int line_ = 0;
};

}  // namespace

// Makes text from a file or the command line fit for a one-line message by escaping control
// characters and bytes outside ASCII. The backslash is doubled so that an escape cannot be
// confused with literal text.
std::string QuoteScriptText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // The length of the escaped output counts, and it is tested between characters, so an escape
    // is never split. The text can therefore reach 63 signs before the dots.
    if (out.size() >= kQuotedLength) {
      out += "...";
      break;
    }
    // Plain char may be signed; as unsigned, byte 0xc3 splits into 12 and 3 and is written as
    // \xc3.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\') {
      out += c;
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // Tested separately because opening a folder as a stream can succeed on some systems and fail
  // only when it is read.
  if (S_ISDIR(info.st_mode)) {
    why = "it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  // Read in pieces up to the bound, so a device that never ends is refused.
  text.clear();
  char buffer[65536];
  // The last piece is usually shorter than the buffer, which makes read fail although bytes
  // arrived; gcount keeps that piece. A file of 70000 bytes comes in as 65536 and 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      why = "it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
  }
  // Reaching the end also sets the stream's fail state, so only bad tells a real read error apart.
  if (in.bad()) {
    why = "a read failed";
    return false;
  }
  return true;
}

// Stops at the first mistake, with its message in err; no partial script is returned.
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& err) {
  Script script;
  script.file = file;
  std::istringstream lines(text);
  std::string raw;
  Parser parser{file, 0, {}};
  bool passRun = false;
  while (std::getline(lines, raw)) {
    // Blank and comment lines count too, so cmd.line is the true line in the text. Messages depend
    // on that, and so does ReadRecording when it cuts by line number.
    ++parser.line;
    if (raw.size() > kMaxLineBytes) {
      parser.Fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
      err = parser.err;
      return std::nullopt;
    }
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream in(raw);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) continue;
    if (words[0] == "seed" || words[0] == "start") {
      if (!ParseHeader(parser, words, passRun, script)) {
        err = parser.err;
        return std::nullopt;
      }
      // Header lines set fields of the script and never become commands.
      continue;
    }
    ScriptCommand cmd;
    cmd.line = parser.line;
    if (!ParseLine(parser, words, cmd)) {
      err = parser.err;
      return std::nullopt;
    }
    // Once set it stays set, so a seed or start after the first such command is refused.
    passRun = passRun || RunsPasses(cmd.op);
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

int RunScript(Sim& sim, ScriptInput& input, const Script& script) {
  Runner runner(sim, input, script);
  return runner.Run();
}

int RunHeadless(const std::string& scriptFile, std::optional<std::uint64_t> seed, const std::string& logPath) {
  std::string text;
  std::string why;
  if (!ReadScriptFile(scriptFile, text, why)) {
    std::cerr << "zolmer: cannot read the script " << QuoteScriptText(scriptFile) << ": " << why << '\n';
    return 2;
  }
  struct stat scriptId {};
  struct stat logId {};
  // Checked before Sim receives the log path, so the script cannot be taken for the log. If either
  // file is missing there is no clash.
  if (stat(scriptFile.c_str(), &scriptId) == 0 && stat(logPath.c_str(), &logId) == 0 &&
      scriptId.st_dev == logId.st_dev && scriptId.st_ino == logId.st_ino) {
    std::cerr << "zolmer: the log " << QuoteScriptText(logPath) << " is the script itself; nothing was changed\n";
    return 2;
  }
  // A recording cut off in the middle of a line (the session was killed while
  // writing it) replays its whole lines.
  if (text.starts_with(kRecordingMark) && !text.empty() && text.back() != '\n') {
    // Without any newline rfind gives npos, and adding 1 wraps to 0, so the text becomes empty.
    text.resize(text.rfind('\n') + 1);
    std::cerr << "zolmer: " << QuoteScriptText(scriptFile) << " ends in the middle of a line; its "
              << std::count(text.begin(), text.end(), '\n') << " whole lines are replayed\n";
  }
  std::string err;
  const std::optional<Script> script = ParseScript(scriptFile, text, err);
  if (!script) {
    std::cerr << err << '\n';
    return 2;
  }
  // Both places may name a seed as long as they agree.
  if (seed && script->seed && *seed != *script->seed) {
    std::cerr << "zolmer: --seed " << *seed << " disagrees with the seed " << *script->seed << " of " << scriptFile
              << '\n';
    return 2;
  }
  // The seed argument comes first, then the script's seed, then 1. This object is both the
  // platform of the simulation and the script's input, and it is declared before sim so that it
  // outlives it.
  HeadlessPlatform io(seed ? *seed : script->seed.value_or(1), script->start.value_or(kHeadlessStartClock));
  Sim sim(io, logPath);
  StartUp(sim);
  if (io.ExitRequested()) return io.ExitCode();
  return Shutdown(sim, RunScript(sim, io, *script));
}

// Keeps the whole lines of a recording and, if the session was ended properly, drops its ending so
// that a replay stops before it. Returns nothing, with err set, when the file cannot be read or
// parsed.
std::optional<Recording> ReadRecording(const std::string& path, std::string& err) {
  std::string text;
  std::string why;
  if (!ReadScriptFile(path, text, why)) {
    err = "cannot read the recording " + QuoteScriptText(path) + ": " + why;
    return std::nullopt;
  }
  Recording rec;
  rec.path = path;
  rec.fileSize = text.size();
  const std::size_t lastNewline = text.rfind('\n');
  // For "seed 5", a newline and "wait 1", the newline is at 6, so 7 of the 13 bytes are complete
  // and the rest is a partial line.
  const std::size_t complete = lastNewline == std::string::npos ? 0 : lastNewline + 1;
  rec.partialLine = complete < text.size();
  text.resize(complete);
  // Counted before the ending is cut, so it can be higher than the number of lines left in
  // rec.text.
  rec.wholeLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  std::optional<Script> script = ParseScript(path, text, err);
  if (!script) return std::nullopt;

  // Ended: its last line is the end marker after the wait of the last pass.
  std::vector<std::size_t> lineEnds;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lineEnds.push_back(i + 1);
  }
  // Each entry is the offset just after a newline, so the last entry but one is where the last
  // line begins. A single line begins at 0.
  const std::size_t lastStart = lineEnds.size() >= 2 ? lineEnds[lineEnds.size() - 2] : 0;
  rec.ended =
      !lineEnds.empty() && text.compare(lastStart, text.size() - lastStart, std::string(kEndOfSession) + "\n") == 0;
  if (rec.ended) {
    // Back to the end of the pass before the one the session ended in: the
    // wait before that pass's input.
    std::vector<int> waits;
    for (const ScriptCommand& cmd : script->commands) {
      if (cmd.op == ScriptOp::Wait) waits.push_back(cmd.line);
    }
    int keepLines = 0;
    if (waits.size() >= 2) {
      keepLines = waits[waits.size() - 2];
    } else if (!script->commands.empty()) {
      // With fewer than two waits, only what stands before the first command is kept, such as the
      // seed and start.
      keepLines = script->commands.front().line - 1;
    }
    // Line numbers count from 1 and lineEnds from 0, hence the minus 1; keeping 0 lines has no
    // entry and is handled apart.
    text.resize(keepLines == 0 ? 0 : lineEnds[static_cast<std::size_t>(keepLines - 1)]);
    // Parsed again so that the commands match the shortened text.
    script = ParseScript(path, text, err);
    if (!script) return std::nullopt;
  }
  rec.text = std::move(text);
  rec.script = std::move(*script);
  return rec;
}

}  // namespace zolmer
