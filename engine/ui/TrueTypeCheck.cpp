/*
 * Walks a TrueType font as stb_truetype would for a range of characters and returns the first
 * fault as a sentence, or an empty string. The order in Run matters: the directory gives the
 * tables, the headers give the counts and formats, and the character map gives the glyphs, whose
 * metrics and outlines are then checked. Need throws Bad for bytes outside the current Part, and
 * Problem turns that into its result. Outlines recurse through their components, with memo keeping
 * finished shapes.
 */
#include "engine/ui/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

// The reads below follow stb_truetype's own (stbtt_InitFont, stbtt_FindGlyphIndex,
// stbtt_GetGlyphHMetrics, stbtt_GetGlyphBox, stbtt_GetGlyphShape) step by step, with its arithmetic,
// so that every byte stb will read is a byte checked here.

namespace engine {
namespace {

// Ends the check at the first fault. It is no std::exception, so something like a failed
// allocation passes through Problem to the caller.
struct Bad {
    std::string why;
};

// Bytes [begin, end) of the file, and how a problem names them.
struct Part {
    std::string name;
    // 64 bits wide, so a 32-bit offset plus a 32-bit length cannot wrap round and look like a
    // small end.
    int64_t begin = 0, end = 0;
};

std::string Hex(uint32_t v, int digits) {
    static const char* d = "0123456789ABCDEF";
    std::string s(static_cast<size_t>(digits), '0');
    // Fills from the last digit back, four bits at a time: 0x41 with 4 digits gives "0041".
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
    return s;
}

// One check of one font. It keeps a view of the bytes, not a copy, so they must outlive it, and
// its counts and tables mean nothing until Run has filled them.
class Checker {
  public:
    explicit Checker(std::span<const uint8_t> ttf) : bytes(ttf), file{"the file", 0, static_cast<int64_t>(ttf.size())} {}

    void Run(int firstChar, int count) {
        ReadDirectory();
        ReadHeaders();
        FindCharacterMap();
        std::set<uint32_t> glyphs;
        for (int cp = firstChar; cp < firstChar + count; ++cp) {
            // A character the map does not cover gives glyph 0, so that glyph is checked in its
            // place instead of the font being refused.
            const uint32_t g = GlyphOf(static_cast<uint32_t>(cp));
            if (g >= numGlyphs)
                throw Bad{"character U+" + Hex(static_cast<uint32_t>(cp), 4) + " maps to glyph " + std::to_string(g) +
                          " of a font of " + std::to_string(numGlyphs)};
            // Characters often share a glyph; the set has each one checked once.
            glyphs.insert(g);
        }
        for (uint32_t g : glyphs) {
            CheckMetrics(g);
            Outline(g, 0);
        }
    }

  private:
    // What stb builds of one glyph: its vertex count, the bounds of every coordinate it stores (the
    // origin included: lines keep a control point of 0, 0), how deep its components nest and how many
    // outline reads putting it together takes.
    struct Shape {
        int64_t points = 0;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        int height = 0;
        // Starts at 1 for the glyph's own read, so even an empty component adds to its parent's
        // count.
        int64_t work = 1;
    };
    struct Memo {
        // True from the moment Outline enters a glyph until its shape is stored; meeting the glyph
        // again in between means a cycle.
        bool visiting = true;
        Shape shape;
    };

    void Need(const Part& p, int64_t at, int64_t n, const std::string& what) const {
        // The end is exclusive: an empty table at the very end of the file passes here, and the
        // first read from it then fails.
        if (at < p.begin || n < 0 || at + n > p.end) throw Bad{what + " lies outside " + p.name};
    }
    uint32_t U8(const Part& p, int64_t at, const char* what) const {
        Need(p, at, 1, what);
        return bytes[static_cast<size_t>(at)];
    }
    uint32_t U16(const Part& p, int64_t at, const char* what) const {
        Need(p, at, 2, what);
        // The high byte comes first: bytes 01 02 give 258.
        return uint32_t{bytes[static_cast<size_t>(at)]} << 8 | bytes[static_cast<size_t>(at) + 1];
    }
    int32_t S16(const Part& p, int64_t at, const char* what) const {
        // The cast to a signed 16-bit value turns the top bit into the sign: bytes FF FE give -2.
        return static_cast<int16_t>(static_cast<uint16_t>(U16(p, at, what)));
    }
    uint32_t U32(const Part& p, int64_t at, const char* what) const {
        return U16(p, at, what) << 16 | U16(p, at + 2, what);
    }

    void ReadDirectory() {
        const uint32_t version = U32(file, 0, "the font's version");
        if (version == 0x4F54544Fu) throw Bad{"CFF outlines (an OpenType font): a TrueType font is needed"};
        if (version == 0x74746366u) throw Bad{"a font collection, not one font"};
        if (version != 0x00010000u && version != 0x74727565u) throw Bad{"not a TrueType font"};
        const uint32_t numTables = U16(file, 4, "the table count");
        // Covers the whole directory at once (10 tables need bytes 12 to 171), which is why the
        // loop may take the tag bytes directly.
        Need(file, 12, int64_t{16} * numTables, "the table directory of " + std::to_string(numTables) + " tables");
        for (uint32_t i = 0; i < numTables; ++i) {
            const int64_t at = 12 + int64_t{16} * i;
            const std::string tag(reinterpret_cast<const char*>(&bytes[static_cast<size_t>(at)]), 4);
            const int64_t offset = U32(file, at + 8, "a table's offset"), length = U32(file, at + 12, "a table's length");
            Part table{"the '" + tag + "' table", offset, offset + length};
            // Applies to every table listed, so one that is never used still gets the font refused
            // if it runs past the file.
            Need(file, table.begin, length, table.name);
            tables.emplace(tag, table);  // stb takes the first of a tag
        }
    }

    const Part& Table(const char* tag) const {
        const auto it = tables.find(tag);
        // stb reads an offset of 0 as "no such table" (and, with no glyf, reads the file as CFF).
        if (it == tables.end() || it->second.begin == 0) throw Bad{std::string("no '") + tag + "' table"};
        return it->second;
    }

    void ReadHeaders() {
        head = Table("head");
        hhea = Table("hhea");
        hmtx = Table("hmtx");
        cmap = Table("cmap");
        loca = Table("loca");
        glyf = Table("glyf");
        const Part& maxp = Table("maxp");
        // Decides how Outline reads loca: 0 means 16-bit entries holding half the offset, 1 means
        // 32-bit entries holding the offset itself.
        locaFormat = U16(head, head.begin + 50, "the glyph location format");
        if (locaFormat > 1) throw Bad{"glyph location format " + std::to_string(locaFormat) + " is unknown"};
        const int32_t ascent = S16(hhea, hhea.begin + 4, "the ascent"), descent = S16(hhea, hhea.begin + 6, "the descent");
        // The value is dropped; the call is made for its bounds check.
        S16(hhea, hhea.begin + 8, "the line gap");
        // stb divides the pixel height by this difference to get its scale, so zero must not get
        // through. An ascent of 800 and a descent of -200 give 1000.
        if (ascent - descent <= 0) throw Bad{"its ascent is not above its descent"};
        longMetrics = U16(hhea, hhea.begin + 34, "the count of horizontal metrics");
        // CheckMetrics relies on this: it reads entry longMetrics - 1, which would wrap round at
        // 0.
        if (longMetrics == 0) throw Bad{"no horizontal metrics"};
        numGlyphs = U16(maxp, maxp.begin + 4, "the glyph count");
        if (numGlyphs == 0) throw Bad{"no glyphs"};
    }

    // The Unicode map stb settles on: the last one listed.
    void FindCharacterMap() {
        const uint32_t subtables = U16(cmap, cmap.begin + 2, "the count of character maps");
        uint32_t found = 0;
        for (uint32_t i = 0; i < subtables; ++i) {
            const int64_t record = cmap.begin + 4 + int64_t{8} * i;
            const uint32_t platform = U16(cmap, record, "a character map's platform");
            // The encoding is read only for platform 3; platform 0 counts as Unicode whatever its
            // encoding says.
            const bool unicode =
                platform == 0 || (platform == 3 && [&] {
                    const uint32_t encoding = U16(cmap, record + 2, "a character map's encoding");
                    return encoding == 1 || encoding == 10;
                }());
            // A later match replaces an earlier one. The sum is kept to 32 bits, and a result
            // outside cmap is caught by the format read below.
            if (unicode) found = static_cast<uint32_t>(cmap.begin) + U32(cmap, record + 4, "a character map's offset");
        }
        if (found == 0) throw Bad{"no Unicode character map"};
        indexMap = found;
        format = U16(cmap, indexMap, "the character map");
        if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
            throw Bad{"a character map of format " + std::to_string(format) + ", which is not read"};
    }

    // Gives the glyph of a character, or 0 when the map does not cover it. The result may exceed
    // the glyph count; Run compares the two.
    uint32_t GlyphOf(uint32_t cp) const {
        const int64_t im = indexMap;
        const char* what = "the character map";
        if (format == 0) {
            const int32_t bytesLength = static_cast<int32_t>(U16(cmap, im + 2, what));
            // The stored length includes the 6 header bytes, so 262 covers characters 0 to 255.
            if (static_cast<int64_t>(cp) < bytesLength - 6) return U8(cmap, im + 6 + cp, what);
            return 0;
        }
        if (format == 6) {
            const uint32_t first = U16(cmap, im + 6, what), count = U16(cmap, im + 8, what);
            // With first 32 and count 95 the map covers 32 to 126; character 65 is entry 33, at
            // byte 76 of the map.
            if (cp >= first && cp < first + count) return U16(cmap, im + 10 + int64_t{cp - first} * 2, what);
            return 0;
        }
        if (format == 4) {
            // The file stores this count and the two search values doubled; they are halved here
            // and doubled again as byte distances.
            const auto segcount = static_cast<uint16_t>(U16(cmap, im + 6, what) >> 1);
            auto searchRange = static_cast<uint16_t>(U16(cmap, im + 8, what) >> 1);
            auto entrySelector = static_cast<uint16_t>(U16(cmap, im + 10, what));
            const auto rangeShift = static_cast<uint16_t>(U16(cmap, im + 12, what) >> 1);
            const int64_t endCount = im + 14;
            int64_t search = endCount;
            if (cp > 0xFFFF) return 0;
            if (cp >= U16(cmap, search + rangeShift * 2, what)) search += rangeShift * 2;
            search -= 2;
            // Looks for the first segment whose end is not below cp. With ends 50, 100, 150 and
            // 65535, searchRange 4, entrySelector 2 and rangeShift 0, character 120 passes 100,
            // stops at 150 and ends on item 2. The search values come from the font, so every
            // probe is bounds checked.
            while (entrySelector) {
                searchRange >>= 1;
                const uint32_t end = U16(cmap, search + searchRange * 2, what);
                if (cp > end) search += searchRange * 2;
                --entrySelector;
            }
            search += 2;
            const auto item = static_cast<uint16_t>(static_cast<uint32_t>(search - endCount) >> 1);
            const uint32_t start = U16(cmap, im + 14 + segcount * 2 + 2 + 2 * item, what);
            const uint32_t last = U16(cmap, endCount + 2 * item, what);
            // The search looks at segment ends only, so a character in the gap before a segment is
            // turned away here.
            if (cp < start || cp > last) return 0;
            const uint32_t offset = U16(cmap, im + 14 + segcount * 6 + 2 + 2 * item, what);
            // Without an offset the glyph is the character plus a delta, modulo 65536: character
            // 65 with delta -29 gives glyph 36.
            if (offset == 0)
                return static_cast<uint16_t>(cp + S16(cmap, im + 14 + segcount * 4 + 2 + 2 * item, what));
            // The offset counts from the position of its own entry in the file, hence that entry's
            // address in the sum, plus two bytes per character into the segment.
            return U16(cmap, offset + int64_t{cp - start} * 2 + im + 14 + segcount * 6 + 2 + 2 * item, what);
        }
        // Formats 12 and 13: groups of characters, binary searched.
        const uint32_t groups = U32(cmap, im + 12, what);
        int32_t low = 0, high = static_cast<int32_t>(groups);
        while (low < high) {
            const int32_t mid = low + ((high - low) >> 1);
            const int64_t at = im + 16 + int64_t{mid} * 12;
            const uint32_t startChar = U32(cmap, at, what), endChar = U32(cmap, at + 4, what);
            if (cp < startChar)
                high = mid;
            else if (cp > endChar)
                low = mid + 1;
            else {
                const uint32_t startGlyph = U32(cmap, at + 8, what);
                // In format 12 glyphs advance with the characters: a group from 65 at glyph 10
                // gives 12 for character 67. In format 13 the whole group shares one glyph.
                return format == 12 ? startGlyph + cp - startChar : startGlyph;
            }
        }
        return 0;
    }

    void CheckMetrics(uint32_t g) const {
        const std::string what = "glyph " + std::to_string(g) + "'s metrics";
        if (g < longMetrics) {
            Need(hmtx, hmtx.begin + int64_t{4} * g, 4, what);
        } else {
            // Glyphs past the long entries share the last advance and have only a 2-byte bearing
            // of their own. With longMetrics 3, glyph 5 reads its advance at byte 8 and its
            // bearing at byte 16.
            Need(hmtx, hmtx.begin + int64_t{4} * (longMetrics - 1), 2, what);
            Need(hmtx, hmtx.begin + int64_t{4} * longMetrics + int64_t{2} * (g - longMetrics), 2, what);
        }
    }

    // Returns the shape of a glyph and remembers it, so a component used by many glyphs is read
    // once. The depth is the number of composites above it.
    Shape Outline(uint32_t g, int depth) {
        if (g >= numGlyphs) return {};  // stb draws nothing for it
        const std::string name = "glyph " + std::to_string(g);
        if (const auto it = memo.find(g); it != memo.end()) {
            if (it->second.visiting) throw Bad{name + " is a component of itself"};
            // A remembered shape is not walked again, so its stored height stands in for the
            // levels below: depth 3 with height 2 reaches level 5.
            if (depth + it->second.shape.height > TrueTypeCheck::MAX_COMPONENT_DEPTH) throw TooDeep();
            return it->second.shape;
        }
        if (depth > TrueTypeCheck::MAX_COMPONENT_DEPTH) throw TooDeep();
        // Must be set before the components are read, or a cycle would recurse until the depth
        // limit instead of being named.
        memo[g] = Memo{};
        int64_t g1 = 0, g2 = 0;
        if (locaFormat == 0) {
            g1 = glyf.begin + int64_t{U16(loca, loca.begin + int64_t{2} * g, "a glyph's location")} * 2;
            // A glyph ends where the next begins, so the last glyph needs one more loca entry
            // after its own.
            g2 = glyf.begin + int64_t{U16(loca, loca.begin + int64_t{2} * g + 2, "a glyph's location")} * 2;
        } else {
            g1 = glyf.begin + U32(loca, loca.begin + int64_t{4} * g, "a glyph's location");
            g2 = glyf.begin + U32(loca, loca.begin + int64_t{4} * g + 4, "a glyph's location");
        }
        Shape shape;
        // Equal locations mean no outline, as for a space; the empty shape is remembered like the
        // others.
        if (g1 != g2) {
            if (g1 > g2) throw Bad{name + "'s outline ends before it starts"};
            // Narrows the bounds from the whole table to this glyph, so a read running on into its
            // neighbour is refused.
            const Part outline{name + "'s outline", g1, g2};
            Need(glyf, g1, g2 - g1, outline.name);
            const int32_t contours = S16(outline, g1, "its contour count");
            const int32_t x0 = S16(outline, g1 + 2, "its box"), y0 = S16(outline, g1 + 4, "its box");
            const int32_t x1 = S16(outline, g1 + 6, "its box"), y1 = S16(outline, g1 + 8, "its box");
            if (x0 > x1 || y0 > y1) throw Bad{name + "'s box is inside out"};
            if (contours > 0) shape = Simple(outline, g1, contours);
            if (contours < 0) shape = Composite(outline, g1, depth);
            if (shape.points > TrueTypeCheck::MAX_GLYPH_POINTS || shape.work > TrueTypeCheck::MAX_GLYPH_POINTS)
                throw Bad{name + " is made of more than " + std::to_string(TrueTypeCheck::MAX_GLYPH_POINTS) + " points or parts"};
        }
        memo[g] = Memo{false, shape};
        return shape;
    }

    static Bad TooDeep() {
        return Bad{"glyph components nest more than " + std::to_string(TrueTypeCheck::MAX_COMPONENT_DEPTH) + " deep"};
    }

    // Reads a glyph made of contours. After the 10-byte header come the contour ends, the
    // instructions, the flags, all x values and then all y values; p moves through them in that
    // order.
    Shape Simple(const Part& o, int64_t g, int32_t contours) const {
        const int64_t endPts = g + 10;
        const uint32_t instructions = U16(o, g + 10 + int64_t{contours} * 2, "its instruction length");
        int64_t p = g + 10 + int64_t{contours} * 2 + 2 + instructions;
        // The last contour's end is the index of the last point, so the count is one more, at most
        // 65536.
        const int32_t n = 1 + static_cast<int32_t>(U16(o, endPts + int64_t{contours} * 2 - 2, "its point count"));
        std::vector<uint8_t> flags(static_cast<size_t>(n));
        uint32_t flag = 0, repeat = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                flag = U8(o, p++, "its flags");
                // Bit 3 adds a repeat byte: a flag followed by 3 serves four points.
                if (flag & 8) repeat = U8(o, p++, "its flags");
            } else {
                --repeat;
            }
            flags[static_cast<size_t>(i)] = static_cast<uint8_t>(flag);
        }
        Shape s;
        // Coordinates: a byte or two per point as the flags say; stb keeps each as 16 bits.
        for (int axis = 0; axis < 2; ++axis) {
            const uint32_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            int32_t v = 0;
            float lo = 0, hi = 0;
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t f = flags[static_cast<size_t>(i)];
                // A short step is one unsigned byte with sameBit as its sign. Otherwise sameBit
                // means no movement, and without it a signed 16-bit step follows.
                if (f & shortBit) {
                    const auto d = static_cast<int32_t>(U8(o, p++, "its coordinates"));
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    v += S16(o, p, "its coordinates");
                    p += 2;
                }
                // The running sum stays 32 bits wide while the stored value wraps: 32768 is kept
                // as -32768, and the bounds must cover what is kept.
                const float stored = static_cast<int16_t>(v);
                lo = std::min(lo, stored);
                hi = std::max(hi, stored);
            }
            (axis == 0 ? s.minX : s.minY) = lo;
            (axis == 0 ? s.maxX : s.maxY) = hi;
        }
        // Contours: stb looks one point ahead of a contour that starts off the curve.
        int64_t nextMove = 0;
        int32_t j = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Passes only on the first point of a contour: ends 3 and 7 make it 0 and 4.
            if (nextMove != i) continue;
            if (!(flags[static_cast<size_t>(i)] & 1)) {
                if (i + 1 >= n) throw Bad{"a contour starts off the curve on a glyph's last point"};
                // stb then starts from that next point and does not visit it again.
                if (flags[static_cast<size_t>(i) + 1] & 1) ++i;
            }
            nextMove = 1 + int64_t{U16(o, endPts + int64_t{j} * 2, "its contour ends")};
            ++j;
        }
        // The room stb sets aside for vertices: 8 points in 2 contours give 12.
        s.points = n + 2 * int64_t{contours};
        s.work = 1 + n;
        return s;
    }

    // Reads a glyph built from other glyphs: for each component its flags, index, offset and
    // optional scale, then the bounds of the placed part are merged into this glyph's.
    Shape Composite(const Part& o, int64_t g, int depth) {
        Shape s;
        int64_t comp = g + 10;
        bool more = true;
        while (more) {
            const uint32_t flags = U16(o, comp, "a component"), index = U16(o, comp + 2, "a component");
            comp += 4;
            float mtx[6] = {1, 0, 0, 1, 0, 0};
            if (!(flags & 2)) throw Bad{"a component placed by matching points, which is not read"};
            if (flags & 1) {
                mtx[4] = static_cast<float>(S16(o, comp, "a component's offset"));
                mtx[5] = static_cast<float>(S16(o, comp + 2, "a component's offset"));
                comp += 4;
            } else {
                mtx[4] = static_cast<float>(static_cast<int8_t>(U8(o, comp, "a component's offset")));
                mtx[5] = static_cast<float>(static_cast<int8_t>(U8(o, comp + 1, "a component's offset")));
                comp += 2;
            }
            // 16384 stands for 1, so a stored 8192 is a scale of 0.5.
            auto scale = [&](int64_t at) { return static_cast<float>(S16(o, at, "a component's scale")) / 16384.0f; };
            if (flags & (1 << 3)) {
                mtx[0] = mtx[3] = scale(comp);
                comp += 2;
                mtx[1] = mtx[2] = 0;
            } else if (flags & (1 << 6)) {
                mtx[0] = scale(comp);
                mtx[1] = mtx[2] = 0;
                mtx[3] = scale(comp + 2);
                comp += 4;
            } else if (flags & (1 << 7)) {
                mtx[0] = scale(comp);
                mtx[1] = scale(comp + 2);
                mtx[2] = scale(comp + 4);
                mtx[3] = scale(comp + 6);
                comp += 8;
            }
            // As in stb, these lengths multiply the whole placed point, offset included: scale
            // 0.5, x 200 and offset 100 give 0.5 * (100 + 100) = 100.
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
            const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            const Shape c = Outline(index, depth + 1);
            s.height = std::max(s.height, c.height + 1);
            // Added for each use, even when memo supplied the shape: two uses of a glyph with work
            // 50 bring this one to 101.
            s.work += c.work;
            if (c.points > 0) {
                // A linear map: the corners of the component's bounds give the bounds of its points.
                // stb turns each placed coordinate into 16 bits, which a value past them does not fit.
                for (const float x : {c.minX, c.maxX})
                    for (const float y : {c.minY, c.maxY}) {
                        const float px = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
                        const float py = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
                        constexpr float LIMIT = 32760.0f;  // a little inside, for rounding
                        // Phrased as "not inside", so a NaN is refused too.
                        if (!(std::fabs(px) < LIMIT && std::fabs(py) < LIMIT))
                            throw Bad{"a component is placed outside 16-bit coordinates"};
                        // Truncated because the conversion to 16 bits drops the fraction: -3.7 is
                        // stored as -3.
                        s.minX = std::min(s.minX, std::trunc(px));
                        s.maxX = std::max(s.maxX, std::trunc(px));
                        s.minY = std::min(s.minY, std::trunc(py));
                        s.maxY = std::max(s.maxY, std::trunc(py));
                    }
                s.points += c.points;
            }
            // Tested after each component, so a long list stops as soon as a total passes the
            // limit.
            if (s.points > TrueTypeCheck::MAX_GLYPH_POINTS || s.work > TrueTypeCheck::MAX_GLYPH_POINTS)
                throw Bad{"a glyph is made of more than " + std::to_string(TrueTypeCheck::MAX_GLYPH_POINTS) +
                          " points or parts"};
            more = flags & (1 << 5);
        }
        return s;
    }

    std::span<const uint8_t> bytes;
    Part file;
    std::map<std::string, Part> tables;
    Part head, hhea, hmtx, cmap, loca, glyf;
    uint32_t locaFormat = 0, longMetrics = 0, numGlyphs = 0, indexMap = 0, format = 0;
    std::map<uint32_t, Memo> memo;
};

}  // namespace

// Checks characters from firstChar up to, not including, firstChar + count: 32 and 95 cover U+0020
// to U+007E. A count of 0 still checks the directory, the headers and the character map.
std::string TrueTypeCheck::Problem(std::span<const uint8_t> ttf, int firstChar, int count) {
    if (firstChar < 0 || count < 0 || firstChar + count > 0x10000) return "characters outside U+0000..U+FFFF asked for";
    try {
        Checker(ttf).Run(firstChar, count);
    } catch (const Bad& bad) {
        return bad.why;
    }
    return {};
}

}  // namespace engine
