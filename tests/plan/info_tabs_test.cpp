/*
 * Checks what the tabs for orders, faults, help, simulation and blockings leave on the simulated
 * screen. A test starts a fresh TestSim, fills the Station fields its tab reads, calls Show and
 * compares text and pixels with the expected picture. The fields have to be set before Show,
 * because the checks read the drawing that this call made. Text rows and columns count from 1,
 * pixels from 0, with 8 pixels to each.
 */
#include "plan/info_tabs.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/palette.h"
#include "plan/show_tab.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsTextAt;
using testing::TestSim;

// The column is fixed at 2 and the background is given per call.
struct Line {
  int row, colour;
  const char* text;
};

void ExpectLines(const Screen& screen, const std::vector<Line>& lines, int background) {
  for (const Line& line : lines) {
    EXPECT_TRUE(ShowsTextAt(screen, line.row, 2, line.colour, background, line.text)) << "row " << line.row;
  }
}

// Shows the tab as the tab bar does, so the panel starts grey.
void Show(TestSim& t, int tab) {
  t.st().ActiveTab = tab;
  t.st().LastShownTab = 0;
  ShowTab(*t.sim);
}

// The text rows of the panel, columns 2 to 79, in one colour.
::testing::AssertionResult RowBlank(const Screen& screen, int row, int colour) {
  // Row 57, for example, covers y 448 to 455; x 8 is the first pixel of column 2 and x 631 the
  // last of column 79.
  return AllColour(screen, 8, 8 * (row - 1), 631, 8 * row - 1, colour);
}

// Searches the signal table upwards and gives the row, not the signal number. Valid rows start at
// 1, so 0 means not found; callers must rule that out before using it as an index.
int RowOfSignal(const Station& st, int number) {
  for (int g = 1; g <= kSignalCount; ++g) {
    if (st.SignalNumber[g] == number) return g;
  }
  return 0;
}

TEST(DrawOrdersTab, ThereAreNoOrders) {
  TestSim t;
  Show(t, 2);
  ExpectLines(t.io->screen, {{40, ColourGreenBlink, "Er zijn geen lastgevingen"}}, ColourGrey);
}

TEST(DrawFaultsTab, TextAndRepairButton) {
  TestSim t;
  Show(t, 4);
  const Screen& screen = t.io->screen;
  ExpectLines(screen,
              {{36, ColourWhite, "Indien er wissels of rijwegen blijven vastliggen kunt U in de problemen zijn."},
               {37, ColourWhite, "U kunt door middel van de knop 'Afdeling Sturing' de monteur"},
               {38, ColourWhite, "de gelegenheid geven de zaak te repareren."},
               {40, ColourWhite, "ALLE seinen dienen in de stand STOP te zijn (grijs dus)"},
               {42, ColourWhite, "Klik met de muis op de knop en wacht twee minuten."},
               {43, ColourWhite, "Daarna is het probleem hopelijk opgelost!"}},
              ColourGrey);
  EXPECT_TRUE(testing::ShowsText(screen, 155, 412, ColourWhite, ColourGrey, " AFDELING STURING "));
  EXPECT_EQ(screen.Pixel(149, 399), ColourBlack);
}

TEST(DrawHelpTab, TextOnBlack) {
  TestSim t;
  Show(t, 6);
  const Screen& screen = t.io->screen;
  ExpectLines(screen,
              {{34, ColourWhite, "Dit is een Beta-versie Electronische Bedien Post (EBP) van NS-station Zolmer."},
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
               {58, ColourRedBlink, " Met toets 'END' stopt U het programma"}},
              ColourBlack);
  // Show starts with a grey panel, so the black has to come from the tab itself. This strip ends
  // just above row 34, whose first pixel line is y 264, and row 57 below lies between two texts.
  EXPECT_TRUE(AllColour(screen, 1, 261, 638, 263, ColourBlack));
  EXPECT_TRUE(RowBlank(screen, 57, ColourBlack));
}

// An emptied slot counts 0, even before the plan draw has cleared it.
TEST(DrawSimTab, AnEmptySlotAddsNoDelay) {
  TestSim t;
  Station& st = t.st();
  // Slot 1 has a delay but train number 0, slot 2 has both. A total of 8 instead of 20 shows that
  // the train number decides whether a slot counts.
  st.CompletedLines.PlanDelay[1] = 12;
  st.CompletedLines.PlanTrainNumber[2] = 146;
  st.CompletedLines.PlanDelay[2] = 8;
  Show(t, 7);
  ExpectLines(t.io->screen, {{35, ColourWhite, "totale vertraging in Zolmer: 8 minuten."}}, ColourGrey);
}

TEST(DrawSimTab, DelayOfTheCompletedLinesAndRouteIndication) {
  TestSim t;
  Station& st = t.st();
  // One delay per completed slot, 1 + 2 + 3 + 0 + 4 + 5 = 15. Slots count from 1 and the array
  // from 0, and it needs at least kCompletedLineCount values.
  const int delays[] = {1, 2, 3, 0, 4, 5};
  for (int i = 1; i <= kCompletedLineCount; ++i) {
    st.CompletedLines.PlanTrainNumber[i] = 100 + i;
    st.CompletedLines.PlanDelay[i] = delays[i - 1];
  }
  st.RouteIndicationText = "op de overzichtelijke wijze.";
  Show(t, 7);
  const Screen& screen = t.io->screen;
  ExpectLines(screen,
              {{35, ColourWhite, "totale vertraging in Zolmer: 15 minuten."},
               {41, ColourWhite, "U kunt kiezen voor het volgende:"},
               {43, ColourWhite, "- Realistische    route-indicatie (komt pas als sein veilig komt)."},
               {44, ColourWhite, "- Overzichtelijke route-indicatie (komt direct na instellen rijweg)."},
               {46, ColourWhite, "klik op de knop voor Uw keuze."},
               {48, ColourWhite, "U kunt pas van optie wisselen als ALLE seinen 'GRIJS' zijn!"},
               {49, ColourWhite, "De route-indicatie is nu "}},
              ColourGrey);
  // The fixed text before it is 25 characters long from column 2, so the indication follows at
  // column 27. It has a colour of its own and needs a separate check.
  EXPECT_TRUE(ShowsTextAt(screen, 49, 27, ColourBlack, ColourGrey, "op de overzichtelijke wijze."));
  EXPECT_TRUE(testing::ShowsText(screen, 155, 412, ColourWhite, ColourGrey, " ROUTEINDICATIE "));
}

TEST(DrawBlockingsTab, ListsTheBlockedSignalsInTableOrder) {
  TestSim t;
  Station& st = t.st();
  const int g12 = RowOfSignal(st, 12);
  const int g4 = RowOfSignal(st, 4);
  ASSERT_GT(g12, 0);
  ASSERT_GT(g4, g12) << "signal 12 comes first in the table";
  // Signal 4 is marked before signal 12, so the expected 12 4 cannot come from the order of
  // marking.
  st.SignalBlockedTo[g4] = 1;
  st.SignalBlockedTo[g12] = 1;
  Show(t, 3);
  const Screen& screen = t.io->screen;
  ExpectLines(screen,
              {{35, ColourWhite, " de volgende seinen hebben een verhindering NAAR het sein:"},
               {37, ColourWhite, " 12 4"},
               {40, ColourWhite, " de volgende seinen hebben een verhindering VANAF het sein:"}},
              ColourGrey);
  // The list of five characters fills columns 2 to 6; x 48 is where column 7 begins.
  EXPECT_TRUE(AllColour(screen, 48, 288, 631, 295, ColourGrey)) << "nothing after the list on row 37";
  EXPECT_TRUE(RowBlank(screen, 42, ColourGrey));
  EXPECT_TRUE(RowBlank(screen, 45, ColourGrey));

  // Same simulation, now with signal 4 blocked in the other direction. Row 37 must be empty again,
  // so nothing of the earlier list may survive the new Show.
  st.SignalBlockedTo[g4] = 0;
  st.SignalBlockedTo[g12] = 0;
  st.SignalBlockedFrom[g4] = 1;
  Show(t, 3);
  EXPECT_TRUE(RowBlank(screen, 37, ColourGrey));
  ExpectLines(screen, {{42, ColourWhite, " 4"}}, ColourGrey);

  // With no blocking left the two headings go as well, and one message on row 45 takes their
  // place.
  st.SignalBlockedFrom[g4] = 0;
  Show(t, 3);
  for (const int row : {35, 37, 40, 42}) EXPECT_TRUE(RowBlank(screen, row, ColourGrey)) << "row " << row;
  EXPECT_TRUE(ShowsTextAt(screen, 45, 25, ColourGreenBlink, ColourGrey, "Er zijn geen verhinderingen"));
}

}  // namespace
}  // namespace zolmer
