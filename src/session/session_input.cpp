/*
 * Translates between the strings that stand for keys and the words a script writes for them. Both
 * directions consult one table first and fall back to single printable signs that stand for
 * themselves, so a name given out here reads back to the same key. An empty string means there is
 * no counterpart.
 */
#include "session/session_input.h"

#include <map>

#include "platform/platform.h"

namespace zolmer {
namespace {

const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> keys{
      {"F1", ScanKey(kScanF1)},
      {"F2", ScanKey(kScanF2)},
      {"F3", ScanKey(kScanF3)},
      {"F5", ScanKey(kScanF5)},
      {"F6", ScanKey(kScanF6)},
      {"Home", ScanKey(kScanHome)},
      {"Up", ScanKey(kScanUp)},
      {"PgUp", ScanKey(kScanPgUp)},
      {"End", ScanKey(kScanEnd)},
      {"Down", ScanKey(kScanDown)},
      {"PgDn", ScanKey(kScanPgDn)},
      {"Space", " "},
      // Keys the window gives that the first scripts had no need of; a
      // recording names them. "#" would start a comment.
      {"F4", ScanKey(kScanF4)},
      {"F7", ScanKey(kScanF7)},
      {"F8", ScanKey(kScanF8)},
      {"F9", ScanKey(kScanF9)},
      {"F10", ScanKey(kScanF10)},
      {"Left", ScanKey(kScanLeft)},
      {"Right", ScanKey(kScanRight)},
      {"Enter", "\r"},
      {"Backspace", "\b"},
      {"Tab", "\t"},
      {"Hash", "#"},
  };
  return keys;
}

// Space and "#" fail here, so a script can name them only as Space and Hash; bytes beyond ASCII
// fail whether char is signed or not.
bool PlainSign(const std::string& text) {
  return text.size() == 1 && text[0] > ' ' && text[0] < 127 && text[0] != '#';
}

}  // namespace

std::string ScriptKeyName(const std::string& key) {
  for (const auto& [name, value] : NamedKeys()) {
    if (value == key) return name;
  }
  return PlainSign(key) ? key : std::string();
}

std::string ScriptKeyOfName(const std::string& name) {
  const auto named = NamedKeys().find(name);
  if (named != NamedKeys().end()) return named->second;
  return PlainSign(name) ? name : std::string();
}

}  // namespace zolmer
