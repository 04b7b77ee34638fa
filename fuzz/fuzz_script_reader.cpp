// The script reader on any bytes: it either reads a script or refuses it with
// one short line that names the file and the line, with no control signs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  const auto script = zolmer::ParseScript("fuzz.script", text, err);
  if (script) {
    if (!err.empty()) std::abort();
    int line = 0;
    for (const zolmer::ScriptCommand& cmd : script->commands) {
      // Commands come in the order of their lines.
      if (cmd.line <= line) std::abort();
      line = cmd.line;
    }
    return 0;
  }
  const bool control = std::any_of(err.begin(), err.end(), [](char c) { return c >= 0 && c < 0x20; });
  if (err.rfind("fuzz.script:", 0) != 0 || control || err.size() > 300) {
    std::fprintf(stderr, "bad refusal: %s\n", err.c_str());
    std::abort();
  }
  return 0;
}
