#pragma once
// A TrueType font small enough to take apart in a test: three glyphs, 'A' and 'B' mapped.
//   glyph 0: empty (every other character)
//   glyph 1 ('A'): a square of four points, 100..500 by 0..700
//   glyph 2 ('B'): glyph 1 as a component, moved 200 to the right
// Tables: cmap (format 4, Windows Unicode), glyf, head, hhea, hmtx, loca (short), maxp. `at` gives each
// table's offset in the file, `glyph` each glyph's, so that a test can damage one field.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct TinyFont {
    std::vector<uint8_t> bytes;
    std::map<std::string, size_t> at;  // table tag -> offset
    size_t glyph[3] = {};              // offsets of glyphs 0, 1, 2 (0 and 1 share one: 0 is empty)
    size_t cmapSubtable = 0;           // offset of the format 4 character map

    void Put16(size_t offset, uint32_t v) {
        bytes[offset] = static_cast<uint8_t>(v >> 8);
        bytes[offset + 1] = static_cast<uint8_t>(v);
    }
    void Put32(size_t offset, uint32_t v) {
        Put16(offset, v >> 16);
        Put16(offset + 2, v & 0xFFFF);
    }
    // The directory record of a table (tag, checksum, offset, length).
    size_t Record(const std::string& tag) const {
        const size_t n = static_cast<size_t>(bytes[4]) << 8 | bytes[5];
        for (size_t i = 0; i < n; ++i)
            if (std::string(bytes.begin() + 12 + 16 * i, bytes.begin() + 16 + 16 * i) == tag) return 12 + 16 * i;
        return 0;
    }
};

inline TinyFont MakeTinyFont() {
    using Bytes = std::vector<uint8_t>;
    auto be = [](Bytes& b, uint32_t v, int n) {
        // Fields wider than four bytes (head's dates) are zero-filled above the low 32 bits.
        for (int i = n - 1; i >= 0; --i) b.push_back(i < 4 ? static_cast<uint8_t>(v >> (8 * i)) : 0);
    };
    // glyf: the square (one contour, on-curve points, two-byte coordinates), then the composite.
    Bytes glyf;
    be(glyf, 1, 2);  // contours
    for (int v : {100, 0, 500, 700}) be(glyf, static_cast<uint32_t>(v), 2);
    be(glyf, 3, 2);  // last point of the contour
    be(glyf, 0, 2);  // no instructions
    for (int i = 0; i < 4; ++i) glyf.push_back(0x01);
    for (int dx : {100, 400, 0, -400}) be(glyf, static_cast<uint32_t>(dx) & 0xFFFF, 2);
    for (int dy : {0, 0, 700, 0}) be(glyf, static_cast<uint32_t>(dy) & 0xFFFF, 2);
    const size_t square = glyf.size();
    be(glyf, 0xFFFF, 2);  // a composite
    for (int v : {300, 0, 700, 700}) be(glyf, static_cast<uint32_t>(v), 2);
    be(glyf, 0x0003, 2);  // offsets as x/y words, no more components
    be(glyf, 1, 2);       // of glyph 1
    be(glyf, 200, 2);
    be(glyf, 0, 2);
    const size_t glyfLength = glyf.size();

    Bytes loca;
    for (size_t v : {size_t{0}, size_t{0}, square, glyfLength}) be(loca, static_cast<uint32_t>(v / 2), 2);

    Bytes head;
    be(head, 0x00010000, 4);
    be(head, 0x00010000, 4);  // revision
    be(head, 0, 4);           // checksum adjustment
    be(head, 0x5F0F3CF5, 4);
    be(head, 0, 2);     // flags
    be(head, 1000, 2);  // units per em
    be(head, 0, 8);
    be(head, 0, 8);
    for (int v : {100, 0, 700, 700}) be(head, static_cast<uint32_t>(v), 2);
    be(head, 0, 2);  // style
    be(head, 8, 2);  // smallest size
    be(head, 2, 2);  // direction hint
    be(head, 0, 2);  // short glyph locations
    be(head, 0, 2);

    Bytes hhea;
    be(hhea, 0x00010000, 4);
    be(hhea, 800, 2);                                    // ascent
    be(hhea, static_cast<uint32_t>(-200) & 0xFFFF, 2);  // descent
    be(hhea, 0, 2);                                      // line gap
    be(hhea, 600, 2);
    for (int i = 0; i < 11; ++i) be(hhea, 0, 2);
    be(hhea, 3, 2);  // horizontal metrics

    Bytes hmtx;
    for (int i = 0; i < 3; ++i) {
        be(hmtx, 600, 2);
        be(hmtx, 0, 2);
    }

    Bytes maxp;
    be(maxp, 0x00005000, 4);
    be(maxp, 3, 2);

    Bytes cmap;
    be(cmap, 0, 2);
    be(cmap, 1, 2);
    be(cmap, 3, 2);   // Windows
    be(cmap, 1, 2);   // Unicode BMP
    be(cmap, 12, 4);  // the subtable follows
    be(cmap, 4, 2);   // format 4
    be(cmap, 32, 2);  // length
    be(cmap, 0, 2);
    be(cmap, 4, 2);  // two segments: 'A'..'B', and the closing 0xFFFF
    be(cmap, 4, 2);
    be(cmap, 1, 2);
    be(cmap, 0, 2);
    be(cmap, 'B', 2);
    be(cmap, 0xFFFF, 2);
    be(cmap, 0, 2);
    be(cmap, 'A', 2);
    be(cmap, 0xFFFF, 2);
    be(cmap, static_cast<uint32_t>(1 - 'A') & 0xFFFF, 2);
    be(cmap, 1, 2);
    be(cmap, 0, 2);
    be(cmap, 0, 2);

    const std::map<std::string, Bytes*> tables = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
                                                  {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
                                                  {"maxp", &maxp}};
    TinyFont font;
    Bytes& out = font.bytes;
    be(out, 0x00010000, 4);
    be(out, static_cast<uint32_t>(tables.size()), 2);
    be(out, 64, 2);  // search fields of the directory (not read)
    be(out, 2, 2);
    be(out, 48, 2);
    size_t offset = 12 + 16 * tables.size();
    for (const auto& [tag, table] : tables) {
        out.insert(out.end(), tag.begin(), tag.end());
        be(out, 0, 4);  // checksum (not read)
        be(out, static_cast<uint32_t>(offset), 4);
        be(out, static_cast<uint32_t>(table->size()), 4);
        font.at[tag] = offset;
        offset += (table->size() + 3) / 4 * 4;
    }
    for (const auto& [tag, table] : tables) {
        out.insert(out.end(), table->begin(), table->end());
        out.resize((out.size() + 3) / 4 * 4, 0);
    }
    font.glyph[0] = font.glyph[1] = font.at["glyf"];
    font.glyph[2] = font.at["glyf"] + square;
    font.cmapSubtable = font.at["cmap"] + 12;
    return font;
}

}  // namespace testing_support
