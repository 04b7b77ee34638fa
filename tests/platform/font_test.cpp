/*
 * Checks the two halves of drawing text: NextCodepoint, which takes UTF-8 apart sign by sign, and
 * GlyphOf, which gives the dot pattern for a sign. Bytes that are not valid UTF-8 must come out
 * one at a time with their own value, so Latin-1 text stays readable and a loop over the text
 * always ends. The glyph tests look at single rows and bits, and use the hollow box as the mark of
 * a sign the font lacks.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zolmer {
namespace {

std::string Name(char32_t sign) {
  // Room for the longest result: "U+", eight hex digits and the closing zero take 11 bytes.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(sign));
  return name;
}

TEST(NextCodepointTest, DecodesOneSignOrFallsBackToOneByte) {
  struct Case {
    std::string_view text;
    char32_t sign;
    std::size_t length;
  };
  // `length` is how far pos must move. A valid sequence moves it by its full size; anything else
  // yields the first byte's value and moves it by 1.
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9x", 0xE9, 2},            // é
      {"\xE2\x82\xAC", 0x20AC, 3},       // euro sign
      {"\xF0\x9F\x9A\x82", 0x1F682, 4},  // a four-byte sign
      // Cut short where the text ends, though the bytes beyond would fit.
      {std::string_view("\xE2\x82\xAC", 2), 0xE2, 1},
      {std::string_view("\xF0\x9F\x9A\x82", 3), 0xF0, 1},
      {"\xA9x", 0xA9, 1},             // lone continuation byte
      {"\xE9t", 0xE9, 1},             // Latin-1 é before ASCII
      {"\xE9", 0xE9, 1},              // Latin-1 é at the end
      {"\xC3\x28", 0xC3, 1},          // lead byte without its continuation
      {"\xC0\x80", 0xC0, 1},          // overlong NUL
      {"\xE0\x80\xAF", 0xE0, 1},      // overlong slash
      {"\xED\xA0\x80", 0xED, 1},      // surrogate
      {"\xF4\x90\x80\x80", 0xF4, 1},  // past U+10FFFF
      {"\xFF", 0xFF, 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(NextCodepoint(c.text, pos), c.sign) << ::testing::PrintToString(std::string(c.text));
    EXPECT_EQ(pos, c.length) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(NextCodepointTest, WalksMixedTextFromWherePosIs) {
  // Near the end, E9 announces a three-byte sequence and 80 could continue it, but "!" cannot. So
  // E9 comes out alone, and 80 follows as a byte of its own.
  const std::string_view text = "\xC3\xA9\xC3\xA9n \xE9\x80!";
  const std::vector<char32_t> expected = {0xE9, 0xE9, U'n', U' ', 0xE9, 0x80, U'!'};
  std::vector<char32_t> decoded;
  for (std::size_t pos = 0; pos < text.size();) decoded.push_back(NextCodepoint(text, pos));
  EXPECT_EQ(decoded, expected);
}

TEST(NextCodepointTest, AlwaysAdvancesAndStaysWithinTheText) {
  // Tries all 65536 pairs of bytes. An advance of 0 would make a caller's loop run forever, and
  // one above 2 would step past the end of the text.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string text = {static_cast<char>(first), static_cast<char>(second)};
      std::size_t pos = 0;
      NextCodepoint(text, pos);
      ASSERT_GE(pos, 1U) << first << ' ' << second;
      ASSERT_LE(pos, 2U) << first << ' ' << second;
    }
    // Built with an explicit length, so that byte 0 also counts as text. With nothing after it,
    // even a lead byte falls back to its own value.
    const std::string alone(1, static_cast<char>(first));
    std::size_t pos = 0;
    EXPECT_EQ(NextCodepoint(alone, pos), static_cast<char32_t>(first));
    EXPECT_EQ(pos, 1U);
  }
}

// The signs that must have a glyph of their own: 95 from ASCII, 64 from U+00C0 to U+00FF, the
// degree sign and the euro sign, 161 in all.
std::vector<char32_t> CoveredSigns() {
  std::vector<char32_t> signs;
  for (char32_t c = 0x20; c <= 0x7E; ++c) signs.push_back(c);
  for (char32_t c = 0xC0; c <= 0xFF; ++c) signs.push_back(c);
  signs.push_back(0xB0);
  signs.push_back(0x20AC);
  return signs;
}

bool Blank(const FontGlyph& glyph) {
  for (const auto row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

// Rows 0 and 1: where accents go over a small letter.
FontGlyph Mark(const FontGlyph& glyph) {
  // Only the top two rows are kept, so two marks are equal when those rows agree, whatever the
  // letters below look like.
  return FontGlyph{glyph[0], glyph[1]};
}

// U+2603 is not among the covered signs, so its glyph is the box shown for a lacking sign.
const FontGlyph& Box() {
  return GlyphOf(0x2603);
}

TEST(GlyphOfTest, EveryCoveredSignIsDrawnDistinctAndClearOfItsNeighbour) {
  const std::vector<char32_t> signs = CoveredSigns();
  for (std::size_t i = 0; i < signs.size(); ++i) {
    const FontGlyph& glyph = GlyphOf(signs[i]);
    EXPECT_EQ(Blank(glyph), signs[i] == U' ') << Name(signs[i]);
    EXPECT_NE(glyph, Box()) << Name(signs[i]);
    for (std::size_t row = 0; row < glyph.size(); ++row) {
      // The lowest bit is the rightmost column, number 7. Kept clear, it leaves a gap before the
      // next sign.
      EXPECT_EQ(glyph[row] & 1U, 0U) << Name(signs[i]) << " reaches column 7 in row " << row;
    }
    // Starting at i + 1 compares each pair once and never a sign with itself.
    for (std::size_t j = i + 1; j < signs.size(); ++j) {
      EXPECT_NE(glyph, GlyphOf(signs[j])) << Name(signs[i]) << " looks like " << Name(signs[j]);
    }
  }
  // The no-break space shares the glyph of the space, so it cannot be in the list of distinct
  // signs.
  EXPECT_EQ(GlyphOf(0xA0), GlyphOf(U' '));
}

TEST(GlyphOfTest, LettersStandOnTheBaselineAndOnlyDescendersGoBelow) {
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    const bool descends = std::u32string_view(U"gjpqy").find(c) != std::u32string_view::npos;
    // Row 6 stands on the baseline and row 7 lies below it. Every small letter must have ink in
    // row 6, the descenders too.
    EXPECT_EQ(GlyphOf(c)[7] != 0, descends) << Name(c);
    EXPECT_NE(GlyphOf(c)[6], 0) << Name(c);
  }
  // Capitals and digits reach from row 0 to row 6 and never below. The four accented capitals must
  // fit their accent into the same height.
  for (const char32_t c : std::u32string_view(U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u00C4\u00C9\u00D6\u00DC")) {
    EXPECT_NE(GlyphOf(c)[0], 0) << Name(c);
    EXPECT_NE(GlyphOf(c)[6], 0) << Name(c);
    EXPECT_EQ(GlyphOf(c)[7], 0) << Name(c);
  }
}

TEST(GlyphOfTest, AccentsSitAboveTheSmallLetterAndMatchAcrossLetters) {
  const std::u32string_view plain = U"aeiou";
  for (const char32_t c : plain) {
    // The i is left out because its dot lies in these rows.
    if (c != U'i') {
      EXPECT_TRUE(Blank(Mark(GlyphOf(c)))) << Name(c) << " reaches above the x-height";
    }
  }
  // The accented forms of a, e, i, o, u; the i gives up its dot to the accent.
  const std::u32string_view accented[] = {
      U"\u00E0\u00E8\u00EC\u00F2\u00F9",  // grave
      U"\u00E1\u00E9\u00ED\u00F3\u00FA",  // acute
      U"\u00E2\u00EA\u00EE\u00F4\u00FB",  // circumflex
      U"\u00E4\u00EB\u00EF\u00F6\u00FC",  // diaeresis
  };
  std::vector<FontGlyph> marks;
  for (const std::u32string_view signs : accented) {
    // The accent on the a is the pattern that the other four letters have to repeat exactly.
    const FontGlyph mark = Mark(GlyphOf(signs[0]));
    EXPECT_FALSE(Blank(mark)) << Name(signs[0]);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      const FontGlyph& glyph = GlyphOf(signs[i]);
      const FontGlyph& letter = GlyphOf(plain[i]);
      EXPECT_EQ(Mark(glyph), mark) << Name(signs[i]);
      // From row 2 down, an accented letter must equal its plain one, so an accent changes nothing
      // but the top two rows.
      for (std::size_t row = 2; row < glyph.size(); ++row) EXPECT_EQ(glyph[row], letter[row]) << Name(signs[i]);
    }
    // Compares with the accents handled so far, so each pair of accents is checked once.
    for (const FontGlyph& other : marks) EXPECT_NE(mark, other) << Name(signs[0]);
    marks.push_back(mark);
  }
}

TEST(GlyphOfTest, SignsTheFontLacksShowAHollowBox) {
  EXPECT_NE(Box()[0], 0);
  EXPECT_NE(Box()[6], 0);
  // With column 7 as bit 0, 0x10 is column 3, here in row 3.
  EXPECT_EQ(Box()[3] & 0x10U, 0U) << "the middle of the box is empty";
  // Mostly signs just outside the covered ranges, such as 0x1F, 0x7F, 0xBF, 0x100 and 0x20AD,
  // where a wrong limit would show. The last one lies beyond Unicode.
  const char32_t lacking[] = {0x00, 0x07, 0x1F, 0x7F, 0x9F, 0xBF, 0x100, 0x20AD, 0xFFFD, 0x10FFFF, 0x110000};
  for (const char32_t sign : lacking) {
    EXPECT_EQ(GlyphOf(sign), Box()) << Name(sign);
  }
}

}  // namespace
}  // namespace zolmer
