/*
 * Draws the pages of five information tabs. Fixed text is held in tables of row, colour and
 * wording that one loop prints, while the blockings and sim pages are worked out from Station each
 * time they are drawn. The drawing functions here set no Station fields themselves, so a page
 * shows the values of the moment and has to be drawn again to follow a change.
 */
#include "plan/info_tabs.h"

#include <array>
#include <string>
#include <string_view>

#include "display/palette.h"
#include "display/print.h"
#include "display/tabs.h"

namespace zolmer {
namespace {

constexpr int kInfoTextColumn = 2;

// One printed line of a page. The text is a view and owns nothing, so it has to point at storage
// that outlives the table, as the string literals below do.
struct InfoLine {
  int row;
  int colour;
  std::string_view text;
};

constexpr std::string_view kNoOrders = "Er zijn geen lastgevingen";
constexpr std::string_view kNoBlockings = "Er zijn geen verhinderingen";
constexpr std::string_view kBlockedToHeading = " de volgende seinen hebben een verhindering NAAR het sein:";
constexpr std::string_view kBlockedFromHeading = " de volgende seinen hebben een verhindering VANAF het sein:";

// Rows are given outright, so the gaps at 39 and 41 are simply not printed. The array size has to
// follow the entries: if it were larger, the remaining elements would be lines with row 0 and no
// text.
constexpr std::array<InfoLine, 6> kFaultsLines{{
    {36, ColourWhite, "Indien er wissels of rijwegen blijven vastliggen kunt U in de problemen zijn."},
    {37, ColourWhite, "U kunt door middel van de knop 'Afdeling Sturing' de monteur"},
    {38, ColourWhite, "de gelegenheid geven de zaak te repareren."},
    {40, ColourWhite, "ALLE seinen dienen in de stand STOP te zijn (grijs dus)"},
    {42, ColourWhite, "Klik met de muis op de knop en wacht twee minuten."},
    {43, ColourWhite, "Daarna is het probleem hopelijk opgelost!"},
}};

constexpr std::array<InfoLine, 18> kHelpLines{{
    {34, ColourWhite, "Dit is een Beta-versie Electronische Bedien Post (EBP) van NS-station Zolmer."},
    {36, ColourYellowBlink, " Vragen en opmerkingen: zie README.md en de issue-tracker van het project."},
    {38, ColourWhite, " U maakt een rijweg door functietoets F1 in te drukken en vervolgens"},
    {39, ColourWhite, " een beginvak en een eindvak te kiezen."},
    {40, ColourWhite, " U herroept een rijweg door functietoets F3 in te drukken en vervolgens"},
    {41, ColourWhite, " een beginvak en een eindvak te kiezen."},
    {43, ColourWhite, " U kunt een verhindering in een sein aanbrengen:"},
    {44, ColourWhite, " F5 = verhinderen beweging NAAR  het sein."},
    {45, ColourWhite, " F6 = verhinderen beweging VANAF het sein."},
    {46, ColourWhite, " druk daarna op het sein met de muis."},
    {48, ColourYellowBlink, " Met toets / kunt u de spoor-, seinnummers en wisselverlichting toggelen"},
    {50, ColourWhite, " Ook kunt U diverse functies bekijken met de 'tabbladen'"},
    {51, ColourWhite, " In het procesplan activeert u een regel met de linker muis-"},
    {52, ColourWhite, " toets. Met de RECHTER muistoets dezelfde regel aanklikken doet"},
    {53, ColourWhite, " de rijweg instellen!"},
    {55, ColourWhite, " Lees eerst de bijgevoegde gebruiksaanwijzing!"},
    {56, ColourWhite, " Dit is het HANDBOEK.WPD Wordperfect 6.0 document."},
    {58, ColourRedBlink, " Met toets 'END' stopt U het programma"},
}};

constexpr std::string_view kDelayLead = "totale vertraging in Zolmer: ";
constexpr std::string_view kDelayTail = " minuten.";
// These rows fit around the computed lines of the page: the delay stands above them on row 35 and
// the current route indication below them on row 49.
constexpr std::array<InfoLine, 5> kSimChoiceLines{{
    {41, ColourWhite, "U kunt kiezen voor het volgende:"},
    {43, ColourWhite, "- Realistische    route-indicatie (komt pas als sein veilig komt)."},
    {44, ColourWhite, "- Overzichtelijke route-indicatie (komt direct na instellen rijweg)."},
    {46, ColourWhite, "klik op de knop voor Uw keuze."},
    {48, ColourWhite, "U kunt pas van optie wisselen als ALLE seinen 'GRIJS' zijn!"},
}};
constexpr std::string_view kRouteIndicationLead = "De route-indicatie is nu ";

// The table size is a template parameter, so tables of different lengths share this loop. The
// background is passed in because the help page is black and the others are grey.
template <std::size_t N>
void PrintLines(Sim& sim, const std::array<InfoLine, N>& lines, int background) {
  for (const InfoLine& line : lines) PrintAt(sim, line.row, kInfoTextColumn, line.colour, background, line.text);
}

}  // namespace

void DrawOrdersTab(Sim& sim) {
  PrintAt(sim, 40, kInfoTextColumn, ColourGreenBlink, ColourGrey, kNoOrders);
}

void DrawBlockingsTab(Sim& sim) {
  const Station& st = sim.st;
  std::string blockedTo;
  std::string blockedFrom;
  // A blank goes before each number, so signals 12 and 14 give " 12 14", and a list that is still
  // empty means no signal was found.
  auto append = [](std::string& list, int number) {
    list += ' ';
    list += std::to_string(number);
  };
  // The loop runs over signal indexes, but the lists show SignalNumber. A signal blocked in both
  // directions appears in both lists.
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalBlockedTo[g] > 0) append(blockedTo, st.SignalNumber[g]);
    if (st.SignalBlockedFrom[g] > 0) append(blockedFrom, st.SignalNumber[g]);
  }
  if (blockedTo.empty() && blockedFrom.empty()) {
    PrintAt(sim, 45, 25, ColourGreenBlink, ColourGrey, kNoBlockings);
    return;
  }
  // Both headings are printed as soon as one list has an entry; the other heading then stands
  // above an empty text.
  PrintAt(sim, 35, kInfoTextColumn, ColourWhite, ColourGrey, kBlockedToHeading);
  PrintAt(sim, 37, kInfoTextColumn, ColourWhite, ColourGrey, blockedTo);
  PrintAt(sim, 40, kInfoTextColumn, ColourWhite, ColourGrey, kBlockedFromHeading);
  PrintAt(sim, 42, kInfoTextColumn, ColourWhite, ColourGrey, blockedFrom);
}

void DrawFaultsTab(Sim& sim) {
  PrintLines(sim, kFaultsLines, ColourGrey);
  DrawButton(sim, kRepairButton);
}

void DrawHelpTab(Sim& sim) {
  // The panel is blackened before the text, because printing colours only the places of the lines
  // themselves and the rows between them would keep the old background.
  sim.io.screen.SetColour(ColourBlack, ColourBlack);
  sim.io.screen.FilledBox(1, 261, 638, 478);
  PrintLines(sim, kHelpLines, ColourBlack);
}

void DrawSimTab(Sim& sim) {
  const Station& st = sim.st;
  int delay = 0;
  // An empty slot counts 0 whatever its other fields hold.
  for (int i = 1; i <= kCompletedLineCount; ++i) {
    // Delays of 3 and 5 in used slots add up to 8, even if a slot with train number 0 still holds
    // a delay of 9.
    if (st.CompletedLines.PlanTrainNumber[i] != 0) delay += st.CompletedLines.PlanDelay[i];
  }
  PrintAt(sim, 35, kInfoTextColumn, ColourWhite, ColourGrey,
          std::string(kDelayLead) + std::to_string(delay) + std::string(kDelayTail));
  PrintLines(sim, kSimChoiceLines, ColourGrey);
  PrintAt(sim, 49, kInfoTextColumn, ColourWhite, ColourGrey, kRouteIndicationLead);
  // The indication continues right behind the lead text in another colour, so nothing may be
  // printed between the two.
  sim.io.screen.SetColour(ColourBlack, ColourGrey);
  sim.io.Print(st.RouteIndicationText);
  DrawButton(sim, kRouteIndicationButton);
}

}  // namespace zolmer
