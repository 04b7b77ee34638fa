// The headless script: one command a line, run against the headless platform.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sim.h"
#include "platform/platform.h"
#include "session/session_input.h"

namespace zolmer {

enum class ScriptOp : std::uint8_t {
  Wait,
  Until,
  Key,
  Click,
  RightClick,
  Both,
  Hold,
  Release,
  Section,
  Signal,
  Answer,
  Shot,
  Dump,
  Checkpoint
};

// Kept small: a recording of a long session holds millions of them.
struct ScriptCommand {
  long long a = 0;  // MS, time as hhmmss, X, N, button state
  long long b = 0;  // Y, MS of an answer
  int line = 0;
  int c = 0;               // Y of a hold
  std::uint32_t text = 0;  // key, file name or hash, as an index in Script::texts
  ScriptOp op{};
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
  // The texts the commands name; each key once, however often it is pressed.
  std::vector<std::string> texts;
  // Read as a recording: it writes no files, and its times are bounded by
  // what the recorder writes.
  bool recording = false;
  // The header of a recording: what the run starts from, in place of the defaults.
  std::optional<std::uint64_t> seed;
  std::optional<Millis> start;

  const std::string& Text(const ScriptCommand& cmd) const { return texts[cmd.text]; }
};

// Script text for a message: control signs, backslashes and bytes beyond
// ASCII escaped, cut to about 60 signs.
std::string QuoteScriptText(std::string_view text);

// The whole file, refused when it is not a regular file (a pipe is refused
// at once, never waited on) or beyond the size bound; why gets the reason.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& why);

// The text begins with the first line of a recording.
bool BeginsAsRecording(std::string_view text);

// Parses the whole script first, so that a mistake anywhere is reported
// before anything runs. On error returns nothing and sets err to "FILE:LINE: ...".
// A text that begins as a recording is read as one, and so is any text when
// asRecording is set.
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& err,
                                  bool asRecording = false);

// How far a recording moves the clock: its waits and the time its boxes stood
// open (its other commands run a pass or two each), to tell how far a
// catch-up of it has come.
Millis ScriptClockLength(const Script& script);

// Carries out the commands of a script on a started Sim: the one executor of
// scripts, recordings, random sessions and fuzz inputs.
class ScriptRunner {
 public:
  // afterPass (may be empty) runs after every pass, for checks that watch
  // each pass, and once after passes skipped together (which change nothing
  // such a check could see but the clock and the pass count).
  ScriptRunner(Sim& sim, ScriptInput& input, const Script& script, std::function<void()> afterPass = {});

  // Skips never go past a clock that is a multiple of ms (0: no such bound),
  // so that a check every so many milliseconds meets the same passes.
  void SkipNotPast(Millis ms) { skipStride_ = ms; }

  // One command of the script; false when it cannot be carried out, with a
  // message on stderr. Once the program has ended, no further pass runs.
  bool Execute(const ScriptCommand& cmd);
  // All the commands, up to the program's end; the exit status (2 when a
  // command cannot be carried out).
  int Run();

 private:
  bool Fail(const std::string& what);
  bool Pass();
  bool Skip(Millis limit);
  bool Click(int x, int y, int buttons);
  const char* Overwrites(const std::string& path) const;

  Sim& sim_;
  Platform& io_;
  ScriptInput& input_;
  const Script& script_;
  std::function<void()> afterPass_;
  int line_ = 0;
  Millis skipStride_ = 0;
};

// Runs the parsed script on a started Sim; returns the exit status (2 with a
// message on stderr when a command cannot be carried out).
int RunScript(Sim& sim, ScriptInput& input, const Script& script);

// The command as a line of a script, which parses back to it.
std::string ScriptLine(const Script& script, const ScriptCommand& cmd);

// A recording of a session killed while writing ends in the middle of a line:
// cuts text back to its whole lines. True when it cut.
bool DropPartialLine(std::string& text);

// What a back end says when it replays the whole lines of a recording whose
// last line is cut off; name as the back end shows the file.
std::string PartialLineNote(const std::string& name, std::size_t wholeLines);

// The seed given on the command line against the one a script or recording
// names: "" when they agree (or either is missing), else the message.
std::string SeedDisagreement(std::optional<std::uint64_t> given, const Script& script, const std::string& name);

// A recording read back to be played again.
struct Recording {
  std::string path;
  std::string text;          // what is replayed: whole lines, cut where the replay stops
  std::size_t fileSize = 0;  // bytes in the file as it is
  int wholeLines = 0;        // lines of the file that are complete
  bool partialLine = false;  // the file ends in the middle of a line (a session cut off): dropped
  bool ended = false;        // the session ended; replaying stops just before the pass it ended in
  bool header = false;       // the first line is a recording's
  Script script;             // text, parsed
};

// Reads and parses the recording at path, as a recording whatever its first
// line; on error returns nothing, err saying what is wrong (FILE:LINE for a
// line that does not parse).
std::optional<Recording> ReadRecording(const std::string& path, std::string& err);

}  // namespace zolmer
