#include "model/event_log.h"

#include <array>
#include <cstdio>

namespace zolmer {
namespace {

constexpr std::array<std::string_view, 6> kLogPrefixes{
    "Bericht:", "FOUT   :", "RIJWEG :", "SEIN   :", "TREIN  :", "PROCPLN:"};

}  // namespace

// Hours and minutes are taken by value, not as the first and last two digits,
// so a time before 10:00 still reads as hh:mm; for 10:00 and later both agree.
std::string SimTimeStamp(int simTime, int simSeconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", simTime / 100, simTime % 100, simSeconds);
  return text;
}

void OpenLog(Sim& sim) {
  Platform& io = sim.io;
  if (io.FileExists(sim.logPath) && !io.DeleteFile(sim.logPath)) {
    io.Fail("zolmer: cannot replace the log " + sim.logPath + ": it exists and cannot be removed");
    return;
  }
  std::string err;
  if (!io.OpenCreate(sim.logPath, err)) {
    io.Fail("zolmer: cannot create the log " + sim.logPath + ": " + err);
    return;
  }
  io.WriteLine(io.DateText() + " " + io.TimeText() + " Begin programma.");
}

void LogEvent(Sim& sim) {
  Station& st = sim.st;
  const auto kind = static_cast<std::size_t>(st.LogKind >= 0 && st.LogKind <= 5 ? st.LogKind : 0);
  std::string line = SimTimeStamp(st.SimTime, st.SimSeconds);
  line += "; ";
  line += kLogPrefixes[kind];
  line += ' ';
  line += st.LogText;
  sim.io.WriteLine(line);
  st.LogText.clear();
  st.LogKind = 0;
}

void LogEvent(Sim& sim, int kind, std::string_view text) {
  sim.st.LogKind = kind;
  sim.st.LogText = std::string(text);
  LogEvent(sim);
}

void CloseLog(Sim& sim) {
  Platform& io = sim.io;
  if (!io.FileOpen()) return;
  io.WriteLine(io.DateText() + " " + io.TimeText() + " Einde programma.");
  for (int i = 0; i < 5; ++i) io.WriteLine("");
  io.CloseFile();
}

}  // namespace zolmer
