#pragma once
// Checks a TrueType font file before stb_truetype bakes characters from it. stb trusts every number in
// the file: a table offset, a character map's search fields, a glyph's point count or a component's
// glyph index sends it reading wherever the number points (a truncated file crashes it). This walks the
// same reads stb makes for the characters to be baked, each checked against the table it belongs to:
//
// - the table directory lies in the file, and every table it lists too;
// - head, hhea, maxp, hmtx, cmap, loca and glyf are there and long enough for the fields stb reads;
//   outlines are TrueType ones (glyf), not CFF, and the character map is one stb reads (format 0, 4, 6,
//   12 or 13, Unicode or Windows Unicode);
// - each character's glyph, found as stb finds it, is a glyph of the font, with its metrics in hmtx;
// - each glyph's outline (points, flags, coordinates; for a composite, every component, nested at most
//   MAX_COMPONENT_DEPTH deep and never itself) lies inside its glyf range, its box is not inside out,
//   and its points, placed as stb places them, stay within 16-bit coordinates.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class TrueTypeCheck {
  public:
    static constexpr int MAX_COMPONENT_DEPTH = 8;
    // Points of one character after its components are put together: far above any real glyph.
    static constexpr int64_t MAX_GLYPH_POINTS = 1 << 16;

    // Empty when stb_truetype can bake characters firstChar .. firstChar + count - 1 (at most U+FFFF)
    // from the font with every read inside the file; otherwise what is wrong, in a few words.
    static std::string Problem(std::span<const uint8_t> ttf, int firstChar, int count);
};

}  // namespace engine
