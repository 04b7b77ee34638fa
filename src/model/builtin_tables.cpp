// The block is one text of comma-separated lines; every loader reads it through
// one read position, so tables that follow each other read on without a reset.
#include "model/builtin_tables.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "data/station_block.h"

namespace zolmer {
namespace {

constexpr std::size_t kTableCount = 9;

// At the last line this gives block.size(), and from there it gives block.size() again, so a
// caller can step on past the end without a check of its own.
constexpr std::size_t NextLine(std::string_view block, std::size_t pos) {
  const std::size_t end = block.find('\n', pos);
  return end == std::string_view::npos ? block.size() : end + 1;
}

// The line keeps its newline; at the end of the block it is empty.
constexpr std::string_view LineAt(std::string_view block, std::size_t pos) {
  return block.substr(pos, NextLine(block, pos) - pos);
}

// A line shorter than the prefix compares unequal, because substr cuts at the end of the line.
constexpr bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// Where each table begins, found from how each one ends: the timetable at its
// "-1", the messages at their "*" entry, the routes and paths at their 999
// sentinels; the layout and button tables have fixed row counts.
constexpr std::array<std::size_t, kTableCount> FindTableStarts(std::string_view block) {
  std::array<std::size_t, kTableCount> start{};
  std::size_t pos = 0;
  // Stops at the first line that begins with endPrefix, so no earlier row of the same table may
  // begin that way.
  auto skipThrough = [&](std::string_view endPrefix) {
    while (pos < block.size() && !StartsWith(LineAt(block, pos), endPrefix)) pos = NextLine(block, pos);
    // Steps over the end line too. Without this the search for the paths' sentinel would stop at
    // once on the routes' one, which has the same prefix.
    pos = NextLine(block, pos);
  };
  auto skipRows = [&](int rows) {
    for (int i = 0; i < rows; ++i) pos = NextLine(block, pos);
  };
  start[0] = pos;
  skipThrough("-1");
  start[1] = pos;
  skipThrough("0,\"*\"");
  start[2] = pos;
  // The four row counts must match the rows in the block, as start[3] to start[6] are reckoned
  // from them.
  skipRows(kButtonCount);
  start[3] = pos;
  skipRows(kSectionCount);
  start[4] = pos;
  skipRows(kSignalCount);
  start[5] = pos;
  skipRows(kSwitchCount);
  start[6] = pos;
  skipThrough("999,");
  start[7] = pos;
  skipThrough("999,");
  start[8] = pos;
  return start;
}

constexpr std::array<std::size_t, kTableCount> kTableStarts = FindTableStarts(kStationBlock);
// A search that finds no end line runs to block.size() and the later starts stay there, so this
// check then stops the build.
static_assert(kTableStarts[8] < kStationBlock.size(), "the tab positions must close the block");
static_assert(LineAt(kStationBlock, kTableStarts[8]).substr(0, 5) == "2,96,", "tab positions start with tab 1");

constexpr bool EndsItem(char c) {
  return c == ',' || c == '\n';
}

// The position behind the comma or line end that closes an item.
std::size_t SkipItemEnd(std::size_t pos) {
  while (pos < kStationBlock.size() && !EndsItem(kStationBlock[pos])) ++pos;
  // At the end of the block there is nothing to step over and pos stays at size(); a read from
  // there gives 0 or an empty string.
  if (pos < kStationBlock.size()) ++pos;
  return pos;
}

}  // namespace

int TableStart(Table table) {
  // The enum value is the index into the starts, so the order of Table must match the order in
  // FindTableStarts: Table::Sections is 3 and gives start[3].
  return static_cast<int>(kTableStarts[static_cast<std::size_t>(table)]);
}

void ResetReader(Sim& sim, Table table) {
  sim.st.ReaderPosition = TableStart(table);
}

TableReader::TableReader(Table table) : pos_(static_cast<std::size_t>(TableStart(table))) {}

// Takes leading spaces, a minus sign and digits, then drops the rest of the item. For " -12,7" it
// returns -12 and leaves the position on the 7. An empty item gives 0 and still uses up its comma.
int TableReader::Number() {
  std::size_t pos = pos_;
  const std::string_view block = kStationBlock;
  while (pos < block.size() && block[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < block.size() && block[pos] == '-') {
    negative = true;
    ++pos;
  }
  // Long digit runs (the sentinels) saturate instead of overflowing.
  long long value = 0;
  while (pos < block.size() && block[pos] >= '0' && block[pos] <= '9') {
    if (value < 1'000'000'000LL) value = value * 10 + (block[pos] - '0');
    ++pos;
  }
  pos_ = SkipItemEnd(pos);
  return static_cast<int>(negative ? -value : value);
}

std::string TableReader::String() {
  const std::size_t pos = pos_;
  const std::string_view block = kStationBlock;
  // Only a quote as the very first character starts a quoted string. For "a, b",5 the inner comma
  // is kept, the value is a, b without the outer quotes, and the position ends on the 5.
  if (pos < block.size() && block[pos] == '"') {
    const std::size_t begin = pos + 1;
    std::size_t end = begin;
    // A quote closes the string only where a comma or the line end follows it.
    while (end < block.size() && !(block[end] == '"' && (end + 1 == block.size() || EndsItem(block[end + 1])))) ++end;
    std::string value(block.substr(begin, end - begin));
    pos_ = SkipItemEnd(end < block.size() ? end + 1 : end);
    return value;
  }
  std::size_t end = pos;
  while (end < block.size() && !EndsItem(block[end])) ++end;
  std::string value(block.substr(pos, end - pos));
  pos_ = SkipItemEnd(end);
  return value;
}

// Builds a short-lived reader at the stored position and writes the new position back, so calls to
// this and to ReadString can be mixed and each goes on where the last one stopped.
int ReadNumber(Sim& sim) {
  TableReader reader(static_cast<std::size_t>(sim.st.ReaderPosition));
  const int value = reader.Number();
  sim.st.ReaderPosition = static_cast<int>(reader.Position());
  return value;
}

std::string ReadString(Sim& sim) {
  TableReader reader(static_cast<std::size_t>(sim.st.ReaderPosition));
  std::string value = reader.String();
  sim.st.ReaderPosition = static_cast<int>(reader.Position());
  return value;
}

// Sets the position itself, so it can run at any time. It leaves the position on the first signal
// row, which LoadSignals relies on.
void LoadSections(Sim& sim) {
  Station& st = sim.st;
  ResetReader(sim, Table::Sections);
  // Rows fill indexes from 1; element 0 is not loaded. A line end closes an item just as a comma
  // does, so the reads must match the columns in number and order: one item too few or too many
  // shifts everything after it.
  for (int i = 1; i <= kSectionCount; ++i) {
    st.SectionLabelX[i] = ReadNumber(sim);
    st.SectionLabelY[i] = ReadNumber(sim);
    st.SectionTrackX1[i] = ReadNumber(sim);
    st.SectionTrackX2[i] = ReadNumber(sim);
    st.SectionName[i] = ReadString(sim);
    st.SectionLeftSignal[i] = ReadNumber(sim);
    st.SectionRightSignal[i] = ReadNumber(sim);
  }
}

// Has no reset: it must run directly after LoadSections, with no other read through the station's
// position in between.
void LoadSignals(Sim& sim) {
  Station& st = sim.st;
  for (int i = 1; i <= kSignalCount; ++i) {
    st.SignalNumber[i] = ReadNumber(sim);
    st.SignalX[i] = ReadNumber(sim);
    st.SignalY[i] = ReadNumber(sim);
    st.SignalDirection[i] = ReadNumber(sim);
    st.SignalFlag[i] = ReadNumber(sim);
  }
}

// Goes on from where LoadSignals stopped, so the order is sections, signals, switches.
void LoadSwitches(Sim& sim) {
  Station& st = sim.st;
  for (int i = 1; i <= kSwitchCount; ++i) {
    st.SwitchX[i] = ReadNumber(sim);
    st.SwitchY[i] = ReadNumber(sim);
    st.SwitchApproachEnd[i] = ReadNumber(sim);
    st.SwitchStraightEnd[i] = ReadNumber(sim);
    st.SwitchLegDirection[i] = ReadNumber(sim);
    st.SwitchBranchDirection[i] = ReadNumber(sim);
    st.SwitchExtraLeg[i] = ReadNumber(sim);
    st.SwitchName[i] = ReadString(sim);
  }
}

}  // namespace zolmer
