// The sequential reader over the built-in station tables, and the layout loaders.
#pragma once

#include <cstddef>
#include <string>

#include "model/sim.h"

namespace zolmer {

// The tables of the block, in the order they lie in it.
enum class Table {
  Timetable,
  ScriptedMessages,
  Buttons,
  Sections,
  Signals,
  Switches,
  Routes,
  Paths,
  TabPositions,
};

// A read position over the block. Numbers and strings are items between
// commas; a string may be quoted.
class TableReader {
 public:
  explicit TableReader(Table table);
  explicit TableReader(std::size_t position) : pos_(position) {}
  int Number();
  std::string String();
  std::size_t Position() const { return pos_; }

 private:
  std::size_t pos_;
};

// The operator's reader: one position in the station state, so that tables
// that follow each other read on without a reset.
void ResetReader(Sim& sim, Table table);
int ReadNumber(Sim& sim);
std::string ReadString(Sim& sim);

// Offset of a table's first line in the block.
int TableStart(Table table);

void LoadSections(Sim& sim);
void LoadSignals(Sim& sim);
void LoadSwitches(Sim& sim);

}  // namespace zolmer
