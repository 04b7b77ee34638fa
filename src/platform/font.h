// The 8 x 8 text font: printable ASCII and the accented Latin letters the
// system's texts use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zolmer {

// Eight rows from the top; bit 7 is the leftmost pixel.
using FontGlyph = std::array<std::uint8_t, 8>;

// The glyph of a code point; a sign the font lacks gets a hollow box.
const FontGlyph& GlyphOf(char32_t codepoint);

// Decodes one UTF-8 sign at pos and moves pos past it; a malformed byte
// decodes as itself, so Latin-1 text still shows.
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

// The number of signs in text, each eight pixels wide on the screen.
int SignCount(std::string_view text);

}  // namespace zolmer
