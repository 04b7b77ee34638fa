#include "interlocking/prompt.h"

#include <string>
#include <string_view>

#include "display/describer.h"
#include "display/palette.h"
#include "display/prompt_line.h"

namespace zolmer {
namespace {

constexpr std::string_view kBlockToPrompt = "Verhindering VOOR 't sein verwijderen of aanbrengen.";
constexpr std::string_view kBlockFromPrompt = "Verhindering VANAF 't sein verwijderen of aanbrengen.";

constexpr std::string_view kLabelNormal = "  normaal  ";
constexpr std::string_view kLabelRevoke = " herroepen ";
constexpr std::string_view kLabelOccupied = "bezet spoor";

// F2 after a first click turns a route already set from that section, whose
// signal has not cleared yet, into one that may end in an occupied track.
void ConvertToOccupiedEntry(Sim& sim) {
  Station& st = sim.st;
  const int s = st.FirstSection;
  for (const int g : {st.SectionRightSignal[s], st.SectionLeftSignal[s]}) {
    if (g == 0) continue;
    if (st.SignalRouteState[g] <= 0 || st.SignalAspect[g] != 0 || st.SignalOccupiedEntry[g] != 0) continue;
    st.SignalOccupiedEntry[g] = 1;
    DrawSignal(sim, g);
    st.RouteModeLabel.clear();
    st.RouteMode = 0;
    ClearPrompt(sim);
    DrawFramed(sim, s, ColourGrey);
    st.FirstSection = 0;
  }
}

}  // namespace

void ShowPrompt(Sim& sim) {
  Station& st = sim.st;
  int lineColour = ColourGrey;
  switch (st.PromptKind) {
    case 0:
      st.PromptText.clear();
      break;
    case 3:
    case 4:
      st.RouteMode = 0;
      DrawRouteModeLabel(sim);
      st.PromptText = std::string(st.PromptKind == 3 ? kBlockToPrompt : kBlockFromPrompt);
      lineColour = ColourRed;
      break;
    default:
      break;
  }
  DrawPromptLine(sim, lineColour);
}

void DrawRouteModeLabel(Sim& sim) {
  Station& st = sim.st;
  if (st.RouteMode == 2 && st.FirstSection > 0 && st.SecondSection == 0) {
    // A first click with no route to convert leaves the label as it was.
    ConvertToOccupiedEntry(sim);
  } else if (st.RouteMode == 2) {
    st.RouteModeLabel = std::string(kLabelOccupied);
  } else if (st.RouteMode == 1) {
    st.RouteModeLabel = std::string(kLabelNormal);
  } else if (st.RouteMode == 3) {
    st.RouteModeLabel = std::string(kLabelRevoke);
  } else {
    st.RouteModeLabel.clear();
  }
  Screen& screen = sim.io.screen;
  screen.SetColour(ColourGrey, ColourGrey);
  screen.FilledBox(62, 216, 158, 229);
  screen.SetColour(ColourWhite, ColourGrey);
  screen.TextAt(63, 226, st.RouteModeLabel);
}

}  // namespace zolmer
