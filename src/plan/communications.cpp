#include "plan/communications.h"

#include <array>
#include <cstddef>
#include <string>

#include "display/describer.h"
#include "display/palette.h"
#include "display/print.h"
#include "display/tabs.h"
#include "model/builtin_tables.h"
#include "model/reporting.h"
#include "model/sim_events.h"
#include "plan/plan_table.h"

namespace zolmer {
namespace {

constexpr std::string_view kLabel = "Communicatie";
constexpr int kLabelX = 434;
constexpr int kLabelY = 257;

constexpr int kFirstLineRow = 36;
constexpr int kTextColumn = 2;
constexpr std::size_t kLineWidth = 72;
constexpr int kIncidentRow1 = 50;
constexpr int kIncidentRow2 = 52;

constexpr int kScheduleChance = 10000;
constexpr int kScheduleAbove = 9900;
constexpr Millis kCallDelayMillis = 120000;
constexpr int kCallSpreadMillis = 54464;

// One entry of the script: its kind, its text and its nine parameters; the
// ninth is a text (the composition) for a traffic-controller call.
struct ScriptEntry {
  int kind = 0;
  std::string text;
  std::array<int, 8> p{};  // p1..p8 at p[0]..p[7]
  std::string composition;
};

ScriptEntry ReadEntry(Sim& sim) {
  ScriptEntry e;
  e.kind = ReadNumber(sim);
  e.text = ReadString(sim);
  // The end entry has no parameter line.
  if (e.kind == 0 || e.text == "*") return e;
  for (int& value : e.p) value = ReadNumber(sim);
  e.composition = ReadString(sim);
  return e;
}

// Entry n, counted from 1, read from the start of the script; the end entry
// when the script holds fewer.
ScriptEntry ReadScriptEntry(Sim& sim, int n) {
  ResetReader(sim, Table::ScriptedMessages);
  ScriptEntry e = ReadEntry(sim);
  for (int k = 1; k < n && e.kind != 0 && e.text != "*"; ++k) e = ReadEntry(sim);
  return e;
}

std::string PaddedLine(const std::string& text) {
  std::string line = text;
  if (line.size() < kLineWidth) line.append(kLineWidth - line.size(), ' ');
  return line;
}

// A radio call may put its locomotive into a section; one already there
// keeps counting, but the box shows the locomotive.
void PutLocomotive(Sim& sim, const ScriptEntry& e) {
  Station& st = sim.st;
  const int s = e.p[2];
  if (s <= 0) return;
  st.SectionOccupancy[s] += 1;
  st.SectionTrainNumber[s] = e.p[1];
  if (st.SectionOccupancy[s] == 1) Tell(sim, {.kind = SimEventKind::SectionOccupied, .item = s, .train = e.p[1]});
  st.SectionTrainLength[s] = e.p[3];
  st.SectionTrainSpeed[s] = e.p[4];
  DrawTrainNumber(sim, s);
}

// The extra train goes before the first line that starts later than the
// call's time key; when none does, the plan stays as it is.
void AddExtraTrain(Sim& sim, const ScriptEntry& e) {
  Station& st = sim.st;
  const int key = e.p[0];
  int at = 0;
  for (int i = 1; i <= kPlanLineCount && at == 0; ++i) {
    if (st.PlanStartTime[i] > key) at = i;
  }
  if (at == 0) return;
  InsertPlanLine(st, at);
  st.PlanTrainNumber[at] = e.p[1];
  st.PlanAction[at] = e.p[2];
  st.PlanTime[at] = e.p[3];
  st.PlanStartTime[at] = e.p[4];
  st.PlanFrom[at] = e.p[5];
  st.PlanTo[at] = e.p[6];
  st.PlanSpeed[at] = e.p[7];
  st.PlanComposition[at] = e.composition;
  st.PlanTrainLength[at] = 0;
  st.PlanDelay[at] = 0;
  st.PlanTrainEntered[at] = 0;
  PostNotice(sim, kNoticePlanChange, std::string(kPlanChangedBy) + std::to_string(e.p[1]));
}

// Rare, and kept out of the step that runs every pass.
[[gnu::noinline]] void Deliver(Sim& sim) {
  Station& st = sim.st;
  DrawCommunicationsLabel(sim, ColourWhite);
  st.CommState = 3;
  const ScriptEntry e = ReadScriptEntry(sim, st.CommIndex + 1);
  if (e.kind == 0 || e.text == "*") {
    st.CommIndex = -1;
    return;
  }
  sim.io.Print("\a");
  for (int l = kCommLineCount; l > 1; --l) {
    st.CommLines[l] = st.CommLines[l - 1];
    st.CommUnconfirmed[l] = st.CommUnconfirmed[l - 1];
  }
  st.CommLines[1] = e.text;
  Tell(sim, {.kind = SimEventKind::CallDelivered, .item = st.CommIndex + 1, .text = e.text});
  st.CommUnconfirmed[1] = 1;
  if (e.kind == 1) PutLocomotive(sim, e);
  if (e.kind == 2) AddExtraTrain(sim, e);
  st.CommIndex += 1;
  DrawCommunicationsTab(sim);
}

}  // namespace

void CommunicationsStep(Sim& sim) {
  Station& st = sim.st;
  Platform& io = sim.io;
  const bool shown = st.ActiveTab == kCommunicationsTab;
  if (!shown && st.CommRinging == 1 && io.Clock() > st.CommNextRing) {
    RingCall(sim);
    st.CommNextRing = io.Clock() + kRingRepeatMillis;
  }
  if (shown) {
    st.CommRinging = 0;
    st.CommNextRing = 0;
  }
  if (!shown && st.CommState == 1 && st.CommIndex > -1) {
    Tell(sim, {.kind = SimEventKind::CallAnnounced, .item = st.CommIndex + 1});
    DrawCommunicationsLabel(sim, ColourWhiteBlink);
    st.CommState = 2;
    st.CommRinging = 1;
    RingCall(sim);
    st.CommNextRing = io.Clock() + kRingRepeatMillis;
  }
  if (shown && st.CommState == 2) Deliver(sim);
  if (st.CommState == 0) {
    if (st.CommDue == 0 && io.Random(kScheduleChance) > kScheduleAbove) {
      st.CommDue = io.Clock() + kCallDelayMillis + io.Random(kCallSpreadMillis);
    }
    if (st.CommDue > 0 && io.Clock() > st.CommDue) st.CommState = 1;
  }
}

std::int64_t DrawCallChances(Sim& sim, std::int64_t passes, bool keepAll) {
  return sim.io.DrawWhileAtMost(kScheduleChance, kScheduleAbove, passes, keepAll);
}

void DrawCommunicationsTab(Sim& sim) {
  Station& st = sim.st;
  for (int l = 1; l <= kCommLineCount; ++l) {
    const int colour = st.CommUnconfirmed[l] == 1 ? ColourYellow : ColourWhite;
    PrintAt(sim, kFirstLineRow + l - 1, kTextColumn, colour, ColourGrey, PaddedLine(st.CommLines[l]));
  }
  if (!st.IncidentLine1.empty()) {
    // Red in every incident state but the standing alarm (2). The incident
    // steps show the tab before they set their new state, so the alarm is
    // first drawn on red and the all clear on grey.
    int background = ColourGrey;
    if (st.IncidentState != 2) {
      background = ColourRed;
      sim.io.screen.SetColour(ColourRed, ColourRed);
      sim.io.screen.FilledBox(1, 380, 638, 478);
    }
    PrintAt(sim, kIncidentRow1, kTextColumn, ColourWhite, background, st.IncidentLine1);
    PrintAt(sim, kIncidentRow2, kTextColumn, ColourWhite, background, st.IncidentLine2);
  } else {
    const std::string blank(kLineWidth, ' ');
    PrintAt(sim, kIncidentRow1, kTextColumn, ColourWhite, ColourGrey, blank);
    PrintAt(sim, kIncidentRow2, kTextColumn, ColourWhite, ColourGrey, blank);
  }
  DrawButton(sim, kConfirmButton);
}

void ConfirmCalls(Sim& sim) {
  Station& st = sim.st;
  if (st.ButtonPressed[kConfirmButton] == 0) st.ButtonPressed[kConfirmButton] = 1;
  DrawButton(sim, kConfirmButton);
  int waiting = 0;
  for (int l = 1; l <= kCommLineCount; ++l) waiting += st.CommUnconfirmed[l] == 1 ? 1 : 0;
  if (waiting > 0) Tell(sim, {.kind = SimEventKind::CallConfirmed, .value = waiting});
  for (int l = 1; l <= kCommLineCount; ++l) st.CommUnconfirmed[l] = 0;
  DrawCommunicationsTab(sim);
  st.CommDue = 0;
  st.CommState = 0;
}

void DrawCommunicationsLabel(Sim& sim, int colour) {
  sim.io.screen.SetColour(colour, ColourGrey);
  sim.io.screen.TextAt(kLabelX, kLabelY, kLabel);
}

void RingCall(Sim& sim) {
  for (int i = 0; i < 6; ++i) {
    sim.io.Tone(1400, 1);
    sim.io.Tone(400, 1);
  }
}

void SoundAlarm(Sim& sim) {
  for (int i = 0; i < 6; ++i) {
    sim.io.Tone(1000, 2);
    sim.io.Tone(550, 2);
  }
}

}  // namespace zolmer
