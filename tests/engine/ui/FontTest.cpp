// Font files that are damaged, cut short or not TrueType at all: one error line naming the file and
// the bitmap font, never a crash. The check walks stb_truetype's reads; each case below sends one of
// them outside the file or its table.
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/TrueTypeCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyFont.h"

using namespace engine;
using testing_support::TinyFont;

namespace {

// The system's copy of DejaVu Sans. A test that reads it first asserts on its size, so a machine
// without the font fails with the package's name instead of a confusing later error.
constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Reads the whole font afresh on each call. Callers must check the size before taking ranges out
// of it: the cut-off cases below use iterators up to 5000 bytes in.
std::vector<uint8_t> Dejavu() {
    const std::string bytes = testing_support::TempFolder::Read(DEJAVU);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(Font, ADamagedFontFileIsOneErrorLineNamingItAndTheBitmapFont) {
    const std::vector<uint8_t> dejavu = Dejavu();
    ASSERT_GT(dejavu.size(), 100000u) << DEJAVU << " (fonts-dejavu-core) is needed";
    // A fixed seed: the standard fixes the sequence of mt19937, so the noise is the same bytes on
    // each run and a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> garbage(4096);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> garbageWithVersion = garbage;
    // The bytes 00 01 00 00 are the version that opens a TrueType file. With them in front, the
    // noise after them stands where the table count and the directory belong.
    garbageWithVersion[0] = 0, garbageWithVersion[1] = 1, garbageWithVersion[2] = 0, garbageWithVersion[3] = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"the first 12 bytes", {dejavu.begin(), dejavu.begin() + 12}},
        {"the table directory only", {dejavu.begin(), dejavu.begin() + 300}},
        {"the first 5000 bytes", {dejavu.begin(), dejavu.begin() + 5000}},
        {"the first half", {dejavu.begin(), dejavu.begin() + static_cast<long>(dejavu.size() / 2)}},
        {"all but the last byte", {dejavu.begin(), dejavu.end() - 1}},
        {"4 kB of noise", garbage},
        {"4 kB of noise after a TrueType version", garbageWithVersion},
        {"an empty file", {}},
    };
    // One folder for all cases: each writes its bytes over the same path, and the whole font goes
    // there last. The path is thus the same throughout and only the content decides the outcome.
    testing_support::TempFolder assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = assets.Write("Fonts/DejaVuSans.ttf", c.bytes);
        // Made anew for each case and before the font, so that the counts below hold only the
        // lines this one constructor logs.
        LogCapture log;
        Font font(file.string());
        EXPECT_FALSE(font.TrueType());
        // A font that fell back has no atlas at all, so code that reads Atlas() has to ask
        // TrueType() first.
        EXPECT_EQ(font.Atlas(), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        // The open bracket is where the reason starts. The reason differs from case to case and is
        // left unchecked here; the TrueTypeCheck tests below look at it.
        EXPECT_TRUE(log.Has(LogLevel::Error, file.string() + ": cannot be read as a font ("));
        EXPECT_TRUE(log.Has(LogLevel::Error, "texts are drawn in the plain bitmap font"));
    }
    // The whole file bakes, with no line at all.
    LogCapture log;
    Font whole(assets.Write("Fonts/DejaVuSans.ttf", dejavu).string());
    EXPECT_TRUE(whole.TrueType());
    EXPECT_TRUE(log.Entries().empty());
}

// The outline channel the plain way: two chamfer passes over the whole atlas (steps of 1 and 1.41,
// distances at most PAD), from the pixels at least half covered, as red = 255 on the glyph falling to 0
// at PAD pixels.
std::vector<uint8_t> WholeAtlasNearness(const Texture2D& atlas) {
    // The width serves as the height too: the atlas is square.
    const int n = atlas.Width();
    constexpr float FAR = static_cast<float>(Font::PAD), DIAG = 1.41421f;
    std::vector<float> d(static_cast<size_t>(n) * n);
    // Byte 3 of each pixel is the glyph's coverage. Pixels on a glyph start at distance 0 and all
    // others at the cap, which the passes can only lower.
    for (size_t i = 0; i < d.size(); ++i) d[i] = atlas.Data()[i * 4 + 3] >= 128 ? 0.0f : FAR;
    // Returns a reference, so both passes change the distances in place and each pixel sees what
    // its neighbours have just been given.
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * n + x]; };
    // First pass, left to right and top to bottom: it looks only at the left neighbour and the
    // three in the row above, which are final for this pass. The order matters, as distances are
    // carried along from pixel to pixel.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 1.0f);
            // A diagonal neighbour beyond the edge counts as FAR. That changes nothing, since v is
            // never above FAR.
            if (y > 0) v = std::min({v, at(x, y - 1) + 1.0f, x > 0 ? at(x - 1, y - 1) + DIAG : FAR,
                                     x + 1 < n ? at(x + 1, y - 1) + DIAG : FAR});
        }
    // Second pass, in the opposite order and with the opposite neighbours. It brings distances up
    // and to the left: a pixel just left of a lone covered one is still FAR after the first pass
    // and becomes 1 here.
    for (int y = n - 1; y >= 0; --y)
        for (int x = n - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < n) v = std::min(v, at(x + 1, y) + 1.0f);
            if (y + 1 < n) v = std::min({v, at(x, y + 1) + 1.0f, x + 1 < n ? at(x + 1, y + 1) + DIAG : FAR,
                                         x > 0 ? at(x - 1, y + 1) + DIAG : FAR});
        }
    std::vector<uint8_t> red(d.size());
    for (size_t i = 0; i < d.size(); ++i) {
        // Half a pixel comes off the distance first: d = 0 gives 1, d = 1 gives 1 - 0.5 / PAD, and
        // the cap d = PAD gives 0.5 / PAD.
        const float near = 1.0f - std::max(0.0f, d[i] - 0.5f) / FAR;
        // Rounded to the nearest value, not cut off. The test compares for equality, so a
        // different rounding in the atlas's own code would show up as wrong pixels.
        red[i] = static_cast<uint8_t>(std::lround(std::clamp(near, 0.0f, 1.0f) * 255.0f));
    }
    return red;
}

// The atlas works the outline channel out glyph cell by glyph cell; it must be the whole atlas's, pixel
// for pixel.
TEST(Font, TheOutlineChannelIsTheWholeAtlasDistance) {
    const std::vector<uint8_t> dejavu = Dejavu();
    ASSERT_GT(dejavu.size(), 100000u) << DEJAVU << " (fonts-dejavu-core) is needed";
    const TinyFont tiny = testing_support::MakeTinyFont();
    // Two fonts of very different glyph counts go through the same comparison. The bytes go
    // straight to the constructor, with the name standing in for a path.
    for (const auto& [name, bytes] : {std::pair{"DejaVu Sans", dejavu}, std::pair{"tiny", tiny.bytes}}) {
        SCOPED_TRACE(name);
        const Font font(bytes, name);
        ASSERT_TRUE(font.TrueType());
        const Texture2D& atlas = *font.Atlas();
        const std::vector<uint8_t> expected = WholeAtlasNearness(atlas);
        size_t wrong = 0, covered = 0, first = expected.size();
        for (size_t i = 0; i < expected.size(); ++i) {
            // The count goes up only on a mismatch, as && stops before it otherwise, and only the
            // first mismatch finds it at 0 and records its position.
            if (atlas.Data()[i * 4] != expected[i] && wrong++ == 0) first = i;
            covered += atlas.Data()[i * 4 + 3] >= 128;
            EXPECT_EQ(atlas.Data()[i * 4 + 1], 255);
            EXPECT_EQ(atlas.Data()[i * 4 + 2], 255);
            // Stops at the first pixel whose green or blue is off, so as not to print a failure
            // for each of a million. Mismatches in red are only counted and do not stop the loop.
            // HasFailure covers the whole test: after a failure with the first font, the second
            // one's loop ends at its first pixel.
            if (HasFailure()) break;
        }
        // An empty atlas would agree with its own empty distance map; this makes sure that there
        // were glyphs to compare.
        EXPECT_GT(covered, 1000u);
        // Turns the index into column and row: in an atlas 1024 wide, pixel 2050 is column 2, row
        // 2.
        EXPECT_EQ(wrong, 0u) << "first at pixel " << first % Font::ATLAS_SIZE << ", " << first / Font::ATLAS_SIZE;
    }
}

// A font baked ahead on another thread is the font baked in place, and logs its lines when it is made.
TEST(Font, AFontBakedAheadIsTheSameFontWithItsLinesWhenItIsMade) {
    ASSERT_GT(Dejavu().size(), 100000u) << DEJAVU << " (fonts-dejavu-core) is needed";
    // The reference for the comparisons, made before this test's first BakeAhead so that it is
    // baked in the constructor.
    const Font inPlace(DEJAVU);
    ASSERT_TRUE(inPlace.TrueType());
    // The ASSERT inside leaves only this lambda, not the test. It still has to come first, because
    // the atlas comparison at the end would otherwise go through a null pointer.
    auto expectSame = [&](const Font& f) {
        ASSERT_TRUE(f.TrueType());
        EXPECT_EQ(f.Ascent(), inPlace.Ascent());
        EXPECT_EQ(f.LineHeight(), inPlace.LineHeight());
        for (int i = 0; i < Font::CHAR_COUNT; ++i) {
            const Font::Glyph &a = f.GlyphAt(i), &b = inPlace.GlyphAt(i);
            // Compared for equality without a tolerance: both fonts must come out of the same
            // computation on the same bytes.
            EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.xoff == b.xoff &&
                        a.yoff == b.yoff && a.xadvance == b.xadvance)
                << "glyph " << i;
        }
        // Four bytes to a pixel, so all channels are compared, the outline distance as well as the
        // coverage.
        EXPECT_TRUE(std::equal(f.Atlas()->Data(), f.Atlas()->Data() + Font::ATLAS_SIZE * Font::ATLAS_SIZE * 4,
                               inPlace.Atlas()->Data()));
    };
    {
        LogCapture log;
        // The constructor that follows is given the same path, which is how it finds the font
        // baked ahead.
        Font::BakeAhead(DEJAVU);
        const Font ahead(DEJAVU);
        expectSame(ahead);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Another file made meanwhile bakes in place; the one baked ahead waits for its own.
    testing_support::TempFolder dir;
    // Nothing is written under this name, so baking it has to fail and leave a line to be logged.
    const std::string missing = (dir / "missing.ttf").string();
    {
        LogCapture log;
        // The missing file must be asked for first: it takes the single place, and the request for
        // the good font finds it occupied.
        Font::BakeAhead(missing);
        Font::BakeAhead(DEJAVU);  // one at a time: this one is not taken
        EXPECT_TRUE(log.Entries().empty()) << "nothing is logged before the font is made";
        // Made while the missing file's result is still waiting. It must neither pick up that
        // result nor log its line.
        expectSame(Font(DEJAVU));
        EXPECT_TRUE(log.Entries().empty());
        // Only now is the waiting result claimed, and its line comes out. The count of exactly one
        // also rules out a second line from the constructor's own attempt.
        const Font fallback(missing);
        EXPECT_FALSE(fallback.TrueType());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Warning, missing + ": cannot be read as a font ("));
    }
}

// A file that is not there is a warning, whereas one that is there but damaged is an error.
TEST(Font, AMissingFontFileIsAWarning) {
    LogCapture log;
    Font font("/no/such/folder/font.ttf");
    EXPECT_FALSE(font.TrueType());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "/no/such/folder/font.ttf: cannot be read as a font ("));
}

TEST(TrueTypeCheck, EachReadStbMakesIsCheckedAgainstItsTableAndEachGlyphMustFitTheAtlas) {
    const TinyFont good = testing_support::MakeTinyFont();
    // An empty answer means that the font is accepted. This has to hold before the cases, or one
    // of them could be refused for something other than its own damage.
    ASSERT_EQ(TrueTypeCheck::Problem(good.bytes, 32, 224), "");
    {
        LogCapture log;
        Font tiny(good.bytes, "tiny.ttf");
        ASSERT_TRUE(tiny.TrueType()) << "the unharmed font bakes";
        // 'B' is the composite glyph, so a box with some width shows that components are followed
        // and drawn as well. Glyphs are indexed from FIRST_CHAR, not by character code.
        EXPECT_GT(tiny.GlyphAt('B' - Font::FIRST_CHAR).x1, tiny.GlyphAt('B' - Font::FIRST_CHAR).x0);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Captured by value in the cases below. The offset holds for each of them, as each damages a
    // copy with the same layout.
    const size_t cmap = good.cmapSubtable;
    struct Case {
        const char* what;
        std::function<void(TinyFont&)> damage;
        const char* problem;  // a part of what the check says
    };
    // Record(tag) is a table's entry in the directory, with the offset at + 8 and the length at +
    // 12, while at[tag] is where the table itself starts. Values are big-endian. 'loca' holds half
    // offsets, so 20 stands for byte 40. The value at cmap + 24 is added to the character code:
    // 1000 - 'A' is 935, and 65 + 935 gives glyph 1000. An ascent of 0xFF38 is -200 as a signed
    // number.
    const Case cases[] = {
        {"a CFF font", [](TinyFont& f) { f.Put32(0, 0x4F54544F); }, "CFF outlines"},
        {"a font collection", [](TinyFont& f) { f.Put32(0, 0x74746366); }, "a font collection"},
        {"more tables than the file holds", [](TinyFont& f) { f.Put16(4, 0xFFFF); }, "the table directory"},
        {"a table past the end", [](TinyFont& f) { f.Put32(f.Record("glyf") + 8, 0x7FFFFFF0); },
         "the 'glyf' table lies outside the file"},
        {"a table longer than the file", [](TinyFont& f) { f.Put32(f.Record("hmtx") + 12, 0x10000); },
         "the 'hmtx' table lies outside the file"},
        {"no glyph outlines", [](TinyFont& f) { f.bytes[f.Record("glyf")] = 'x'; }, "no 'glyf' table"},
        {"glyph outlines at byte 0", [](TinyFont& f) { f.Put32(f.Record("glyf") + 8, 0); }, "no 'glyf' table"},
        {"a short head", [](TinyFont& f) { f.Put32(f.Record("head") + 12, 50); }, "outside the 'head' table"},
        {"an unknown location format", [](TinyFont& f) { f.Put16(f.at["head"] + 50, 2); }, "location format 2"},
        {"ascent at the descent", [](TinyFont& f) { f.Put16(f.at["hhea"] + 4, 0xFF38); }, "ascent is not above"},
        {"no horizontal metrics", [](TinyFont& f) { f.Put16(f.at["hhea"] + 34, 0); }, "no horizontal metrics"},
        {"metrics past their table", [](TinyFont& f) { f.Put32(f.Record("hmtx") + 12, 8); },
         "glyph 2's metrics lies outside"},
        {"a character map past its table", [](TinyFont& f) { f.Put32(f.at["cmap"] + 8, 0x00100000); },
         "outside the 'cmap' table"},
        {"no Unicode character map", [](TinyFont& f) { f.Put16(f.at["cmap"] + 4, 1); }, "no Unicode character map"},
        {"a character map of format 2", [cmap](TinyFont& f) { f.Put16(cmap, 2); }, "format 2"},
        {"search fields that leave the map", [cmap](TinyFont& f) { f.Put16(cmap + 8, 0xFFFE); f.Put16(cmap + 10, 15); },
         "outside the 'cmap' table"},
        {"a range shift past the map", [cmap](TinyFont& f) { f.Put16(cmap + 12, 0x8000); }, "outside the 'cmap' table"},
        {"a character mapped past the glyphs", [cmap](TinyFont& f) { f.Put16(cmap + 24, 1000 - 'A'); },
         "character U+0041 maps to glyph 1000 of a font of 3"},
        {"a glyph located past its table", [](TinyFont& f) { f.Put16(f.at["loca"] + 6, 0x7000); },
         "outline lies outside the 'glyf' table"},
        {"a glyph ending before it starts", [](TinyFont& f) { f.Put16(f.at["loca"] + 2, 20); },
         "glyph 1's outline ends before it starts"},
        {"more points than the outline holds", [](TinyFont& f) { f.Put16(f.glyph[1] + 10, 0xFFFE); },
         "outside glyph 1's outline"},
        {"instructions longer than the outline", [](TinyFont& f) { f.Put16(f.glyph[1] + 12, 0x4000); },
         "outside glyph 1's outline"},
        {"a box inside out", [](TinyFont& f) { f.Put16(f.glyph[1] + 2, 600); }, "box is inside out"},
        // Read safely, but its bitmap at 64 px (30000 units of 1000 from ascent to descent: 1920 pixels)
        // is wider than the atlas, and stb's baking would write it past the atlas's rows.
        {"a glyph wider than the atlas", [](TinyFont& f) { f.Put16(f.glyph[1] + 6, 30000); },
         "character 65 is 1915 x 45 pixels at 64 px, more than the atlas of 1024"},
        {"a contour of one point, off the curve",
         [](TinyFont& f) {
             f.Put16(f.glyph[1] + 10, 0);  // the contour ends at point 0
             // The first point's flags, after 10 bytes of glyph header, 2 for the contour's end
             // and 2 for the instruction length. With bit 0 clear the point is off the curve, and
             // the contour has no other to start from.
             f.bytes[f.glyph[1] + 14] = 0x00;
         },
         "starts off the curve"},
        {"a composite of itself", [](TinyFont& f) { f.Put16(f.glyph[2] + 12, 2); }, "glyph 2 is a component of itself"},
        {"a component placed by matching points", [](TinyFont& f) { f.Put16(f.glyph[2] + 10, 0x0001); },
         "matching points"},
        {"a component scaled out of 16-bit coordinates",
         [](TinyFont& f) {
             f.Put16(f.glyph[1] + 18, 30000);  // the square's points from x = 30000 on
             // Without bit 0x0001 the two offsets are single bytes, so they fill bytes 14 and 15
             // and the scale follows at 16.
             f.Put16(f.glyph[2] + 10, 0x0002 | 0x0008);  // offsets of a byte each, then a scale
             // Both offsets are zero, which leaves the scale as the only thing that can push the
             // points out of range.
             f.Put16(f.glyph[2] + 14, 0);
             // The scale has 14 fraction bits: 0x7FFF / 0x4000 is just under 2, and 30000 times
             // that is nearly 60000, above the 32767 that 16 bits can hold.
             f.Put16(f.glyph[2] + 16, 0x7FFF);  // of 2 (which stb applies twice)
         },
         "outside 16-bit coordinates"},
        {"a component past the outline", [](TinyFont& f) { f.Put16(f.glyph[2] + 10, 0x0003 | 0x0020); },
         "outside glyph 2's outline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that damage from one case does not carry over to the next.
        TinyFont font = good;
        c.damage(font);
        LogCapture log;
        EXPECT_FALSE(Font(font.bytes, "tiny.ttf").TrueType());
        // Has to be an ASSERT: the messages below take element 0 of the error lines, which must
        // exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "tiny.ttf: cannot be read as a font (")) << log.Messages(LogLevel::Error)[0];
        EXPECT_TRUE(log.Has(LogLevel::Error, c.problem)) << log.Messages(LogLevel::Error)[0];
    }
}

// Builds the same font twice, once at the limit and once a level beyond it, so that both sides of
// the boundary are pinned down.
TEST(TrueTypeCheck, ComponentsNestAtMostEightDeep) {
    // A chain of composites, each of the next, ending in the square: as deep as the font asks.
    for (const int depth : {TrueTypeCheck::MAX_COMPONENT_DEPTH, TrueTypeCheck::MAX_COMPONENT_DEPTH + 1}) {
        SCOPED_TRACE(depth);
        TinyFont f = testing_support::MakeTinyFont();
        // Glyph 2 is a composite of glyph 1; glyphs 3.. are composites of the one before, 'B' the last.
        const size_t glyf = f.at["glyf"], composite = f.glyph[2] - glyf, size = 18;
        // Glyph 2's 18 bytes serve as the pattern for the further links: 10 of header, 2 of flags,
        // 2 for the component's glyph index and 4 for its offsets.
        std::vector<uint8_t> chain(f.bytes.begin() + static_cast<long>(f.glyph[2]),
                                   f.bytes.begin() + static_cast<long>(f.glyph[2] + size));
        // Glyph 0 and the square come before the composites. For a depth of 8 there are 10 glyphs,
        // and 2 to 9 are the 8 composites; for 9 there is one more.
        const int count = 2 + depth;  // glyphs 0 .. count - 1
        std::vector<uint8_t> glyphs(f.bytes.begin() + static_cast<long>(glyf),
                                    f.bytes.begin() + static_cast<long>(glyf + composite + size));
        for (int g = 3; g < count; ++g) {
            std::vector<uint8_t> one = chain;
            // The component's index, high byte first: glyph g refers to g - 1, so the chain runs
            // down to glyph 1 and cannot loop.
            one[12] = static_cast<uint8_t>((g - 1) >> 8);
            one[13] = static_cast<uint8_t>(g - 1);
            one[14] = 0, one[15] = 0;  // no move: the chain stays inside 16 bits
            glyphs.insert(glyphs.end(), one.begin(), one.end());
        }
        // Rebuild the font: glyf and loca at the end, the directory pointing there; hmtx for all.
        std::vector<uint8_t> loca;
        auto be16 = [](std::vector<uint8_t>& b, size_t v) {
            b.push_back(static_cast<uint8_t>(v >> 8));
            b.push_back(static_cast<uint8_t>(v));
        };
        // The starts of glyphs 0, 1 and 2, stored halved. Glyph 0 starts and ends at 0 and so has
        // no outline; the square runs from 0 to the first composite.
        for (size_t v : {size_t{0}, size_t{0}, composite}) be16(loca, v / 2);
        // Adds the end of each composite, which is also the start of the next: glyph 2 ends at
        // composite + 18, glyph 3 at composite + 36. That makes count + 1 entries, as the last
        // glyph needs an end too.
        for (int g = 2; g < count; ++g) be16(loca, (composite + size * static_cast<size_t>(g - 1)) / 2);
        std::vector<uint8_t> hmtx;
        // An advance of 600 and a left bearing of 0 for each glyph, to match the number of metrics
        // written to 'hhea' below.
        for (int g = 0; g < count; ++g) be16(hmtx, 600), be16(hmtx, 0);
        // Puts a new table at the end of the file and points its directory entry there. The old
        // table's bytes stay where they are, so the offsets of the other tables still hold.
        auto append = [&f](const char* tag, const std::vector<uint8_t>& table) {
            // Rounds the size up to a multiple of 4 with zeros, 1001 to 1004 for instance. It must
            // happen before the offset is taken from the size.
            f.bytes.resize((f.bytes.size() + 3) / 4 * 4, 0);
            f.Put32(f.Record(tag) + 8, static_cast<uint32_t>(f.bytes.size()));
            f.Put32(f.Record(tag) + 12, static_cast<uint32_t>(table.size()));
            f.at[tag] = f.bytes.size();
            f.bytes.insert(f.bytes.end(), table.begin(), table.end());
        };
        append("glyf", glyphs);
        append("loca", loca);
        append("hmtx", hmtx);
        // The glyph count in 'maxp' and the metrics count in 'hhea' must both grow with the new
        // tables, or the added glyphs would lie beyond the font's own count.
        f.Put16(f.at["maxp"] + 4, static_cast<uint32_t>(count));
        f.Put16(f.at["hhea"] + 34, static_cast<uint32_t>(count));
        // The sum with the character code wraps at 16 bits. For 10 glyphs, 9 - 66 is -57, stored
        // as 0xFFC7, and 66 + 0xFFC7 comes to 9 again.
        f.Put16(f.cmapSubtable + 24, static_cast<uint32_t>(count - 1 - 'B') & 0xFFFF);  // 'B' -> the last
        const std::string problem = TrueTypeCheck::Problem(f.bytes, 32, 224);
        // At the limit the font must be accepted without any complaint; one level more must be
        // refused for its depth and not for a mistake in the rebuilt tables.
        if (depth <= TrueTypeCheck::MAX_COMPONENT_DEPTH)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find("nest more than 8 deep"), std::string::npos) << problem;
    }
}

}  // namespace
