#include "session/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <map>

#include "frame/main_loop.h"
#include "frame/skip.h"
#include "model/state_dump.h"
#include "model/state_hash.h"
#include "session/png_writer.h"
#include "session/recorder.h"

namespace zolmer {
namespace {

constexpr Millis kUntilLimit = 24LL * 3600 * 1000;
// A simulated second takes 1001 passes of 1 ms, so a whole simulated day takes
// 86,486,400 ms of clock, and the sounds of its passes a little more: an until
// of the next day (just before the time it waits at) is within 25 hours.
constexpr int kUntilCapHours = 25;
constexpr Millis kUntilCap = kUntilCapHours * 3600LL * 1000;

// What a recording's times can be. The recorder writes a line at least once a
// simulated minute (its checkpoint), and a simulated second takes 1001 passes
// of 1 ms; the program's own sounds and pauses lengthen a pass (the longest,
// the closing screen of the incident, by 20 s). So between two lines lie at
// most 60 x 1001 ms and those pauses: two minutes of clock bound it with room.
constexpr Millis kMaxRecordedWait = 2 * 60 * 1000;
// A message box stops the simulated time while the clock runs on: the time it
// stood open (its answer's MS) comes on top of the wait that follows. It
// stands as long as the operator leaves it, at up to 1000 times real time; a
// week at that speed bounds it, as the size bound of a recording holds a week.
constexpr Millis kMaxRecordedBox = 7LL * 24 * 3600 * 1000 * 1000;

// Bounds that keep a wrong file (a device, a huge one) from eating memory.
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxScriptBytes = 32U << 20;
// A recording holds what a week of playing writes. Idle at 1000 times real
// time the recorder writes "wait 60060" and a checkpoint (39 bytes) every
// 60.06 ms, 393 MB a week; 512 MB leaves room for an operator's input (some
// ten lines a second, day and night).
constexpr std::size_t kMaxRecordingBytes = 512U << 20;
// The shortest command line ("key a" and its newline): no text holds more
// commands than its size over this.
constexpr std::size_t kShortestCommand = 6;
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
    default:
      return false;
  }
}

// HH:MM:SS.mmm as milliseconds since midnight.
// Digits in every place, no sign.
bool ParseClock(const std::string& word, Millis& value) {
  static constexpr std::string_view kShape = "00:00:00.000";
  if (word.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool digit = word[i] >= '0' && word[i] <= '9';
    if (kShape[i] == '0' ? !digit : word[i] != kShape[i]) return false;
  }
  auto number = [&](std::size_t at, std::size_t length) {
    int n = 0;
    for (std::size_t i = at; i < at + length; ++i) n = n * 10 + (word[i] - '0');
    return n;
  };
  const int h = number(0, 2), m = number(3, 2), s = number(6, 2), ms = number(9, 3);
  if (h > 23 || m > 59 || s > 59) return false;
  value = ((h * 60LL + m) * 60 + s) * 1000 + ms;
  return true;
}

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
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// HH:MM or HH:MM:SS as hhmm * 100 + ss. Hours run to 99, as the simulated
// time runs on past midnight.
bool ParseTime(const std::string& word, long long& value) {
  if (word.size() != 5 && word.size() != 8) return false;
  const std::string_view w = word;
  if (w[2] != ':' || (w.size() == 8 && w[5] != ':')) return false;
  if (!AllDigits(w.substr(0, 2)) || !AllDigits(w.substr(3, 2)) || (w.size() == 8 && !AllDigits(w.substr(6, 2)))) {
    return false;
  }
  const int h = (w[0] - '0') * 10 + (w[1] - '0');
  const int m = (w[3] - '0') * 10 + (w[4] - '0');
  const int s = w.size() == 8 ? (w[6] - '0') * 10 + (w[7] - '0') : 0;
  if (m > 59 || s > 59) return false;
  value = (h * 100 + m) * 100LL + s;
  return true;
}

struct Parser {
  const std::string& file;
  int line;
  std::string err;
  Script& script;
  // Each key's text once in script.texts.
  std::map<std::string, std::uint32_t> keyTexts;
  // The time message boxes stood open since the last wait, which that wait
  // covers on top of its own.
  Millis boxTime = 0;

  std::uint32_t AddText(std::string text) {
    script.texts.push_back(std::move(text));
    return static_cast<std::uint32_t>(script.texts.size() - 1);
  }
  std::uint32_t KeyText(const std::string& key) {
    const auto [at, added] = keyTexts.emplace(key, 0);
    if (added) at->second = AddText(key);
    return at->second;
  }

  bool Fail(const std::string& what) {
    err = file + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  bool Number(const std::string& word, const char* what, long long lo, long long hi, long long& value) {
    if (!ParseInt(word, value) || value < lo || value > hi) {
      return Fail(std::string("bad ") + what + " '" + QuoteScriptText(word) + "' (expected " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ")");
    }
    return true;
  }
  bool Point(const std::vector<std::string>& words, std::size_t at, ScriptCommand& cmd, long long& x, long long& y) {
    (void)cmd;
    return Number(words[at], "x", 0, kScreenWidth - 1, x) && Number(words[at + 1], "y", 0, kScreenHeight - 1, y);
  }
};

bool ParseLine(Parser& p, const std::vector<std::string>& words, ScriptCommand& cmd) {
  const std::string& name = words[0];
  const std::size_t args = words.size() - 1;
  auto arity = [&](std::size_t lo, std::size_t hi, const char* usage) {
    if (args < lo || args > hi) return p.Fail("usage: " + std::string(usage));
    return true;
  };
  if (name == "wait") {
    cmd.op = ScriptOp::Wait;
    const Millis most = p.script.recording ? kMaxRecordedWait + p.boxTime : kUntilLimit * 30;
    p.boxTime = 0;
    return arity(1, 1, "wait MS") && p.Number(words[1], "milliseconds", 0, most, cmd.a);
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
    const std::string key = ScriptKeyOfName(words[1]);
    if (key.empty()) return p.Fail("unknown key '" + QuoteScriptText(words[1]) + "'");
    cmd.text = p.KeyText(key);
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
    cmd.a = which == "left" ? 1 : which == "right" ? 2 : which == "both" ? 3 : 0;
    if (cmd.a == 0) return p.Fail("bad button '" + QuoteScriptText(which) + "' (expected left, right or both)");
    long long y = 0;
    if (!p.Point(words, 2, cmd, cmd.b, y)) return false;
    cmd.c = static_cast<int>(y);
    return true;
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
    if (args < 2) return true;
    if (!p.Number(words[2], "milliseconds", 0, p.script.recording ? kMaxRecordedBox : kUntilLimit, cmd.b)) {
      return false;
    }
    p.boxTime += cmd.b;
    return true;
  }
  if (name == "checkpoint") {
    cmd.op = ScriptOp::Checkpoint;
    if (!arity(1, 1, "checkpoint HASH")) return false;
    if (!IsHash(words[1]))
      return p.Fail("bad hash '" + QuoteScriptText(words[1]) + "' (expected 16 hexadecimal digits)");
    cmd.text = p.AddText(words[1]);
    return true;
  }
  if (name == "shot" || name == "dump") {
    cmd.op = name == "shot" ? ScriptOp::Shot : ScriptOp::Dump;
    // The recorder writes neither: in a recording they come from someone else.
    if (p.script.recording) return p.Fail(name + " is refused in a recording: a recording writes no files");
    if (!arity(1, 1, (name + " FILE").c_str())) return false;
    cmd.text = p.AddText(words[1]);
    return true;
  }
  return p.Fail("unknown command '" + QuoteScriptText(name) + "'");
}

// Simulated time as hhmm * 100 + ss, comparable with an until target.
long long SimClockValue(const Station& st) {
  return st.SimTime * 100LL + st.SimSeconds;
}

// seed and start set what the run starts from, so they come before any pass.
bool ParseHeader(Parser& p, const std::vector<std::string>& words, bool passRun, Script& script) {
  const std::string& name = words[0];
  if (passRun) return p.Fail(name + " is only valid before the first pass");
  if (words.size() != 2) return p.Fail("usage: " + name + (name == "seed" ? " N" : " HH:MM:SS.mmm"));
  if (name == "seed") {
    if (script.seed) return p.Fail("a second seed");
    std::uint64_t seed = 0;
    const char* end = words[1].data() + words[1].size();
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

// HH:MM:SS of a time as hhmmss.
std::string FormatTime(long long hhmmss) {
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  return text;
}

}  // namespace

ScriptRunner::ScriptRunner(Sim& sim, ScriptInput& input, const Script& script, std::function<void()> afterPass)
    : sim_(sim), io_(sim.io), input_(input), script_(script), afterPass_(std::move(afterPass)) {}

int ScriptRunner::Run() {
  for (const ScriptCommand& cmd : script_.commands) {
    if (!Execute(cmd)) return 2;
    if (io_.ExitRequested()) return io_.ExitCode();
  }
  return 0;
}

bool ScriptRunner::Fail(const std::string& what) {
  std::cerr << script_.file << ":" << line_ << ": " << what << '\n';
  return false;
}

// One pass; false when the run has to stop.
bool ScriptRunner::Pass() {
  input_.BeforePass();
  // The window may have been closed before the pass (during a replay).
  if (io_.ExitRequested()) return false;
  RunPass(sim_);
  if (afterPass_) afterPass_();
  if (input_.Unanswered()) {
    return Fail("a message box (\"" + input_.LastBoxText() + "\") opened with no answer queued");
  }
  return !io_.ExitRequested();
}

// Passes skipped up to the clock limit; false when none could be.
bool ScriptRunner::Skip(Millis limit) {
  if (sim_.skip == SkipMode::kOff || !input_.MaySkip()) return false;
  if (skipStride_ > 0) limit = std::min(limit, (io_.Clock() / skipStride_ + 1) * skipStride_);
  if (SkipQuietPasses(sim_, limit) == 0) return false;
  if (afterPass_) afterPass_();
  return true;
}

bool ScriptRunner::Click(int x, int y, int buttons) {
  input_.SetMouse(x, y, buttons);
  if (!Pass()) return !input_.Unanswered();
  input_.SetMouse(x, y, 0);
  return Pass() || !input_.Unanswered();
}

bool ScriptRunner::Execute(const ScriptCommand& cmd) {
  line_ = cmd.line;
  const auto x = static_cast<int>(cmd.a);
  const auto y = static_cast<int>(cmd.b);
  switch (cmd.op) {
    case ScriptOp::Wait: {
      const Millis target = io_.Clock() + cmd.a;
      while (io_.Clock() < target) {
        if (Skip(target)) continue;
        if (!Pass()) return !input_.Unanswered();
      }
      return true;
    }
    case ScriptOp::Until: {
      const Millis limit = io_.Clock() + kUntilCap;
      // A time below the current one is the next day's: the simulated time
      // runs on past 24:00 without a wrap.
      long long target = cmd.a;
      if (target < SimClockValue(sim_.st)) target += 240000;
      while (SimClockValue(sim_.st) < target) {
        if (io_.Clock() >= limit)
          return Fail("the simulated time did not reach " + FormatTime(target) + " within " +
                      std::to_string(kUntilCapHours) + " hours");
        if (Skip(limit)) continue;
        if (!Pass()) return !input_.Unanswered();
      }
      return true;
    }
    case ScriptOp::Key:
      input_.QueueKey(script_.Text(cmd));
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
      input_.SetMouse(io_.MouseX(), io_.MouseY(), 0);
      return true;
    case ScriptOp::Section: {
      const int s = x;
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
      if (StateHash(sim_) != script_.Text(cmd)) return Fail("the state differs from the recording here");
      return true;
    case ScriptOp::Shot: {
      const std::string& file = script_.Text(cmd);
      if (const char* what = Overwrites(file)) {
        return Fail("the screenshot " + QuoteScriptText(file) + " would overwrite the " + what);
      }
      std::string err;
      if (!WritePng(io_.screen, file, err)) return Fail("cannot write the screenshot " + file + ": " + err);
      return true;
    }
    case ScriptOp::Dump: {
      const std::string& file = script_.Text(cmd);
      if (const char* what = Overwrites(file)) {
        return Fail("the state dump " + QuoteScriptText(file) + " would overwrite the " + what);
      }
      std::string err;
      if (!WriteStateDump(sim_, file, err)) return Fail("cannot write the state dump " + file + ": " + err);
      return true;
    }
  }
  return Fail("unhandled command");
}

// Which of the run's own files the path names, by its name or by another
// way to it: "log", "script", or nothing. (A recording has no dump or shot.)
const char* ScriptRunner::Overwrites(const std::string& path) const {
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) return nullptr;
  auto same = [&target](const std::string& other) {
    struct stat info {};
    return stat(other.c_str(), &info) == 0 && target.st_dev == info.st_dev && target.st_ino == info.st_ino;
  };
  if (same(sim_.logPath)) return "log";
  if (same(script_.file)) return "script";
  return nullptr;
}

std::string QuoteScriptText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    if (out.size() >= kQuotedLength) {
      out += "...";
      break;
    }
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

namespace {

// Why a file that is not a regular one cannot be read as a script, or "".
const char* NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is not a regular file";
}

// Reads the open fd to its end, up to the bound of what it turns out to be.
bool ReadAll(int fd, std::size_t sizeHint, std::string& text, std::string& why) {
  text.clear();
  text.reserve(std::min(sizeHint, kMaxRecordingBytes) + 1);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    const std::size_t bound = BeginsAsRecording(text) ? kMaxRecordingBytes : kMaxScriptBytes;
    if (text.size() > bound) {
      why = "it is larger than " + std::to_string(bound >> 20) + " MB";
      return false;
    }
  }
}

// The next line of text from at (without its newline); at moves past it.
std::string_view NextLine(const std::string& text, std::size_t& at) {
  std::size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  const std::string_view line(text.data() + at, end - at);
  at = end + 1;
  return line;
}

void SplitWords(std::string_view line, std::vector<std::string>& words) {
  static constexpr std::string_view kBlanks = " \t\n\v\f\r";
  words.clear();
  for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& why) {
  // Not blocking: a pipe with no writer would hold the open, and its mode is
  // only known once it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool read = false;
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (const char* notRegular = NotARegularFile(info.st_mode); *notRegular != '\0') {
    why = notRegular;
  } else {
    read = ReadAll(fd, static_cast<std::size_t>(info.st_size), text, why);
  }
  ::close(fd);
  return read;
}

bool BeginsAsRecording(std::string_view text) {
  return text.starts_with(kRecordingMark);
}

std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& err,
                                  bool asRecording) {
  Script script;
  script.file = file;
  script.recording = asRecording || BeginsAsRecording(text);
  script.texts.emplace_back();
  // Reserved whole, so the commands of a long recording are never copied as
  // they grow; what is never filled is never touched.
  script.commands.reserve(text.size() / kShortestCommand + 1);
  Parser parser{file, 0, {}, script, {}, 0};
  bool passRun = false;
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    std::string_view raw = NextLine(text, at);
    ++parser.line;
    if (raw.size() > kMaxLineBytes) {
      parser.Fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
      err = parser.err;
      return std::nullopt;
    }
    if (const auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    SplitWords(raw, words);
    if (words.empty()) continue;
    if (words[0] == "seed" || words[0] == "start") {
      if (!ParseHeader(parser, words, passRun, script)) {
        err = parser.err;
        return std::nullopt;
      }
      continue;
    }
    ScriptCommand cmd;
    cmd.line = parser.line;
    if (!ParseLine(parser, words, cmd)) {
      err = parser.err;
      return std::nullopt;
    }
    passRun = passRun || RunsPasses(cmd.op);
    script.commands.push_back(cmd);
  }
  return script;
}

int RunScript(Sim& sim, ScriptInput& input, const Script& script) {
  ScriptRunner runner(sim, input, script);
  return runner.Run();
}

namespace {

// The end marker, with or without a carriage return before its newline.
bool IsEndMarker(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line == kEndOfSession;
}

// Where line number `lines` (from 1) ends, after its newline.
std::size_t EndOfLine(const std::string& text, int lines) {
  std::size_t at = 0;
  for (int n = 0; n < lines && at < text.size(); ++n) NextLine(text, at);
  return std::min(at, text.size());
}

}  // namespace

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
  rec.header = BeginsAsRecording(text);
  rec.partialLine = DropPartialLine(text);
  const std::size_t complete = text.size();
  rec.wholeLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  std::optional<Script> script = ParseScript(path, text, err, true);
  if (!script) return std::nullopt;

  // Ended: its last line is the end marker after the wait of the last pass.
  const std::size_t lastStart = complete < 2 ? 0 : text.rfind('\n', complete - 2) + 1;
  rec.ended = complete > 0 && IsEndMarker(std::string_view(text).substr(lastStart, complete - 1 - lastStart));
  if (rec.ended) {
    // Back to the end of the pass before the one the session ended in: the
    // wait before that pass's input.
    int lastWait = 0;
    int keepLines = 0;
    for (const ScriptCommand& cmd : script->commands) {
      if (cmd.op != ScriptOp::Wait) continue;
      keepLines = lastWait;
      lastWait = cmd.line;
    }
    // With fewer than two waits, the header.
    if (keepLines == 0 && !script->commands.empty()) keepLines = script->commands.front().line - 1;
    text.resize(EndOfLine(text, keepLines));
    // The commands of the text as cut: those of its lines.
    auto& commands = script->commands;
    commands.erase(std::find_if(commands.begin(), commands.end(),
                                [keepLines](const ScriptCommand& cmd) { return cmd.line > keepLines; }),
                   commands.end());
  }
  rec.text = std::move(text);
  rec.script = std::move(*script);
  return rec;
}

bool DropPartialLine(std::string& text) {
  const std::size_t lastNewline = text.rfind('\n');
  const std::size_t complete = lastNewline == std::string::npos ? 0 : lastNewline + 1;
  if (complete == text.size()) return false;
  text.resize(complete);
  return true;
}

std::string PartialLineNote(const std::string& name, std::size_t wholeLines) {
  return "zolmer: " + name + " ends in the middle of a line; its " + std::to_string(wholeLines) +
         " whole lines are replayed";
}

std::string SeedDisagreement(std::optional<std::uint64_t> given, const Script& script, const std::string& name) {
  if (!given || !script.seed || *given == *script.seed) return {};
  return "zolmer: --seed " + std::to_string(*given) + " disagrees with the seed " + std::to_string(*script.seed) +
         " of " + name;
}

std::string ScriptLine(const Script& script, const ScriptCommand& cmd) {
  static constexpr std::array<const char*, 4> kButtons{"none", "left", "right", "both"};
  const std::string point = std::to_string(cmd.a) + " " + std::to_string(cmd.b);
  switch (cmd.op) {
    case ScriptOp::Wait:
      return "wait " + std::to_string(cmd.a);
    case ScriptOp::Until:
      return "until " + FormatTime(cmd.a);
    case ScriptOp::Key: {
      const std::string name = ScriptKeyName(script.Text(cmd));
      return "key " + (name.empty() ? QuoteScriptText(script.Text(cmd)) : name);
    }
    case ScriptOp::Click:
      return "click " + point;
    case ScriptOp::RightClick:
      return "rclick " + point;
    case ScriptOp::Both:
      return "both " + point;
    case ScriptOp::Hold:
      return std::string("hold ") + kButtons[static_cast<std::size_t>(cmd.a & 3)] + " " + std::to_string(cmd.b) + " " +
             std::to_string(cmd.c);
    case ScriptOp::Release:
      return "release";
    case ScriptOp::Section:
      return "section " + std::to_string(cmd.a);
    case ScriptOp::Signal:
      return "signal " + std::to_string(cmd.a);
    case ScriptOp::Answer:
      return "answer " + std::to_string(cmd.a) + (cmd.b == 0 ? "" : " " + std::to_string(cmd.b));
    case ScriptOp::Shot:
      return "shot " + QuoteScriptText(script.Text(cmd));
    case ScriptOp::Dump:
      return "dump " + QuoteScriptText(script.Text(cmd));
    case ScriptOp::Checkpoint:
      return "checkpoint " + script.Text(cmd);
  }
  return "?";
}

Millis ScriptClockLength(const Script& script) {
  Millis length = 0;
  for (const ScriptCommand& cmd : script.commands) {
    if (cmd.op == ScriptOp::Wait) length += cmd.a;
    if (cmd.op == ScriptOp::Answer) length += cmd.b;
  }
  return length;
}

}  // namespace zolmer
