#include "model/event_log.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zolmer {
namespace {

constexpr std::array<std::string_view, 6> kLogPrefixes{
    "Bericht:", "FOUT   :", "RIJWEG :", "SEIN   :", "TREIN  :", "PROCPLN:"};

}  // namespace

// The stored fields may hold seconds above 59 (the "." key) or a minute of 60
// (the "]" key) until the next tick carries them; the stamp carries them at
// once, so it is always a valid time. Hours are taken by value and run on past
// 24, as the simulated time does.
int SimStampSeconds(int simTime, int simSeconds) {
  return (simTime / 100) * 3600 + (simTime % 100) * 60 + simSeconds;
}

std::string SimTimeStamp(int stampSeconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", stampSeconds / 3600, stampSeconds / 60 % 60, stampSeconds % 60);
  return text;
}

void OpenLog(Sim& sim) {
  Platform& io = sim.io;
  std::string why;
  if (!io.MayReplace(sim.logPath, why)) {
    io.Fail("zolmer: will not replace " + sim.logPath + " with the log: " + why + "; nothing was changed", 2);
    return;
  }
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
  // The tick drops the seconds a "." added beyond the minute, so the carried
  // stamp can lie ahead of the next ones; a stamp never goes back.
  sim.lastLogStamp = std::max(sim.lastLogStamp, SimStampSeconds(st.SimTime, st.SimSeconds));
  std::string line = SimTimeStamp(sim.lastLogStamp);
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
