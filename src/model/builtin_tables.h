// The sequential reader over the built-in station tables, and the layout loaders.
#pragma once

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

void ResetReader(Sim& sim, Table table);
int ReadNumber(Sim& sim);
std::string ReadString(Sim& sim);

// Offset of a table's first line in the block.
int TableStart(Table table);

void LoadSections(Sim& sim);
void LoadSignals(Sim& sim);
void LoadSwitches(Sim& sim);

}  // namespace zolmer
