/*
 * Turns the station state into JSON text and writes it to a file. The field lists of Station are
 * expanded here with macros that emit a key and its value, so a field added to a list reaches the
 * dump by itself. StateJson builds the whole text in memory, and WriteStateDump hands it to
 * ReplaceFile.
 */
#include "model/state_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "model/replace_file.h"

namespace zolmer {
namespace {

void Append(std::string& out, long long value) {
  out += std::to_string(value);
}

void Append(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative, pass the test below 0x20 and
    // index kHex out of range; as unsigned it is copied through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

template <typename T>
void AppendValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    Append(out, value);
  } else {
    Append(out, static_cast<long long>(value));
  }
}

template <typename Table>
void AppendArray(std::string& out, const Table& table) {
  out += '[';
  bool first = true;
  for (const auto& value : table) {
    if (!first) out += ", ";
    first = false;
    AppendValue(out, value);
  }
  out += ']';
}

void Key(std::string& out, const char* name) {
  out += "  \"";
  out += name;
  out += "\": ";
}

}  // namespace

std::string StateJson(const Sim& sim) {
  // Reading through const picks the begin() that counts no write, so a dump does not reopen the
  // guards of the layout steps.
  const Station& st = sim.st;
  std::string out = "{\n";
#define ZOLMER_DUMP_TABLE(type, name, ...) \
  Key(out, #name);                         \
  AppendArray(out, st.name);               \
  out += ",\n";
  ZOLMER_SECTION_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_SIGNAL_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_SWITCH_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_BUTTON_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_PLAN_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_COMM_FIELDS(ZOLMER_DUMP_TABLE)
  ZOLMER_DUMP_TABLE(int, DigitScratch)
  ZOLMER_DUMP_TABLE(int, GlyphsA)
  ZOLMER_DUMP_TABLE(int, GlyphsB)
#undef ZOLMER_DUMP_TABLE
  Key(out, "CompletedLines");
  // An object of its own, because these tables carry the same names as the plan's above.
  out += "{";
  bool first = true;
#define ZOLMER_DUMP_COMPLETED(type, name) \
  out += first ? "" : ", ";               \
  first = false;                          \
  out += "\"" #name "\": ";               \
  AppendArray(out, st.CompletedLines.name);
  ZOLMER_PLAN_FIELDS(ZOLMER_DUMP_COMPLETED)
#undef ZOLMER_DUMP_COMPLETED
  out += "},\n";
#define ZOLMER_DUMP_SCALAR(type, name, start) \
  Key(out, #name);                            \
  AppendValue(out, st.name);                  \
  out += ",\n";
  // Each scalar can end in a comma because the clock and palette follow.
  ZOLMER_SCALARS(ZOLMER_DUMP_SCALAR)
#undef ZOLMER_DUMP_SCALAR
  Key(out, "Clock");
  Append(out, static_cast<long long>(sim.io.Clock()));
  out += ",\n";
  Key(out, "Palette");
  out += '[';
  const auto& palette = sim.io.screen.Palette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (i > 0) out += ", ";
    out += '[' + std::to_string(palette[i][0]) + ", " + std::to_string(palette[i][1]) + ", " +
           std::to_string(palette[i][2]) + ']';
  }
  out += "]\n}\n";
  return out;
}

bool WriteStateDump(const Sim& sim, const std::string& path, std::string& err) {
  const std::string json = StateJson(sim);
  return ReplaceFile(
      path,
      [&](std::FILE* file, std::string& why) {
        // A short count means the write failed; errno is read at once, before another call can
        // change it.
        if (std::fwrite(json.data(), 1, json.size(), file) == json.size()) return true;
        why = std::strerror(errno);
        return false;
      },
      err);
}

}  // namespace zolmer
