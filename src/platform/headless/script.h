// The headless script: one command a line, run against the headless platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sim.h"
#include "platform/headless/headless_platform.h"

namespace zolmer {

enum class ScriptOp { Wait, Until, Key, Click, RightClick, Both, Hold, Release, Section, Signal, Answer, Shot, Dump };

struct ScriptCommand {
  ScriptOp op{};
  int line = 0;
  long long a = 0;   // MS, time as hhmmss, X, N, button state
  long long b = 0;   // Y, MS of an answer
  long long c = 0;   // Y of a hold
  std::string text;  // key, file name
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Script text for a message: control signs, backslashes and bytes beyond
// ASCII escaped, cut to about 60 signs.
std::string QuoteScriptText(std::string_view text);

// The whole file, refused when it is a folder or beyond the size bound; why
// gets the reason.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& why);

// Parses the whole script first, so that a mistake anywhere is reported
// before anything runs. On error returns nothing and sets err to "FILE:LINE: ...".
std::optional<Script> ParseScript(const std::string& file, const std::string& text, std::string& err);

// Runs the parsed script on a started Sim; returns the exit status (2 with a
// message on stderr when a command cannot be carried out).
int RunScript(Sim& sim, HeadlessPlatform& io, const Script& script);

// Reads, parses and runs FILE: the headless program.
int RunHeadless(const std::string& scriptFile, std::uint64_t seed, const std::string& logPath);

}  // namespace zolmer
