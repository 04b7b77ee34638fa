/*
 * Builds the glyphs once as stored screen blocks, so that number windows can copy them instead of
 * plotting pixels. CreateGlyphs makes two sets, white and label coloured, and records their slots
 * in the station. GlyphCode turns a sign into the index shared by both sets.
 */
#include "display/glyphs.h"

#include <array>
#include <string_view>

#include "display/palette.h"

namespace zolmer {
namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

// Five rows of three pixels per code, top row first; 'X' is set.
constexpr std::array<std::string_view, kGlyphCodes> kGlyphRows{{
    ".X.X.XX.XX.X.X.",  // 0
    "..X.XX..X..X..X",  // 1
    ".X.X.X..X.X.XXX",  // 2
    "XX...X.X...XXX.",  // 3
    "X.XX.XXXX..X..X",  // 4
    "XXXX..XX...XXX.",  // 5
    ".X.X..XX.X.X.X.",  // 6
    "XXX..X.X.X..X..",  // 7
    ".X.X.X.X.X.X.X.",  // 8
    ".X.X.X.XX..X.X.",  // 9
    ".X.X.XXXXX.XX.X",  // a
    "XX.X.XXX.X.XXX.",  // b
    ".XXX..X..X...XX",  // c
    "XX.X.XX.XX.XXX.",  // d
    "XXXX..XX.X..XXX",  // e
    "XXXX..XX.X..X..",  // f
    "X.XX.XXXXX.XX.X",  // h
    "XX.X.XXX.X..X..",  // p
    "X.XXXXXXXXXXX.X",  // n
    "X.XXXXX.XX.XX.X",  // m
    "XXX.X..X..X..X.",  // t
    "X.XX.XX.XX.X.X.",  // u
    ".XXX...X...XXX.",  // s
}};

// The order must match the letter rows above: h is at place 6, so its code is 16.
constexpr std::string_view kLetters = "abcdefhpnmtus";
constexpr int kFirstLetterCode = 10;

// Slots of the screen's block store: set A first, set B after it.
constexpr int kSlotA = 0;
// Code 5 of set B thus lies in slot kGlyphCodes + 5.
constexpr int kSlotB = kGlyphCodes;

// Uses the top left corner of the screen as its workbench, so whatever was drawn there is lost.
void MakeSet(Sim& sim, Indexed<int, kGlyphCodes - 1>& set, int firstSlot, int colour) {
  Screen& screen = sim.io.screen;
  for (int code = 0; code < kGlyphCodes; ++code) {
    const std::string_view rows = kGlyphRows[static_cast<std::size_t>(code)];
    screen.SetColour(colour, ColourBlack);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (rows[static_cast<std::size_t>(row * kGlyphWidth + col)] == 'X') screen.Plot(col, row);
      }
    }
    set[code] = firstSlot + code;
    screen.SaveBlock(0, 0, kGlyphWidth - 1, kGlyphHeight - 1, set[code]);
    screen.SetColour(ColourBlack, ColourBlack);
    // Only set pixels are plotted, so without this wipe the next glyph would keep parts of this
    // one.
    screen.FilledBox(0, 0, kGlyphWidth - 1, kGlyphHeight - 1);
  }
}

}  // namespace

int GlyphCode(char sign) {
  if (sign >= '0' && sign <= '9') return sign - '0';
  const char lower = sign >= 'A' && sign <= 'Z' ? static_cast<char>(sign - 'A' + 'a') : sign;
  const std::size_t at = kLetters.find(lower);
  // A sign without a glyph, such as g or a space, appears as a 0.
  if (at == std::string_view::npos) return 0;
  return kFirstLetterCode + static_cast<int>(at);
}

void CreateGlyphs(Sim& sim) {
  MakeSet(sim, sim.st.GlyphsA, kSlotA, ColourWhite);
  MakeSet(sim, sim.st.GlyphsB, kSlotB, ColourLabel);
}

}  // namespace zolmer
