// The script reader on any bytes: it either reads a script or refuses it with
// one line that names the file and the line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/script.h"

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
  if (err.rfind("fuzz.script:", 0) != 0 || err.find('\n') != std::string::npos) {
    std::fprintf(stderr, "bad refusal: %s\n", err.c_str());
    std::abort();
  }
  return 0;
}
