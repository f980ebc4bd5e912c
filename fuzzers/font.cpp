// Fuzz target: a font file's bytes through the UI font's loader, the TrueType check and then, when the
// check lets the bytes through, stb_truetype baking every character into the atlas. stb_truetype is
// compiled into this target with the sanitizers (fuzzers/stb_truetype.cpp), so a read of stb's that the
// check should have stopped is caught where it happens.
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/ui/Font.h"
#include "fuzzers/FuzzCheck.h"
#include "fuzzers/QuietRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartQuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Font;
    const Font font(std::span(data, size), "fuzz.ttf");
    if (!font.TrueType()) return 0;
    FUZZ_CHECK(font.Atlas()->Width() == Font::ATLAS_SIZE && font.Atlas()->Height() == Font::ATLAS_SIZE);
    FUZZ_CHECK(std::isfinite(font.Ascent()) && std::isfinite(font.LineHeight()));
    for (int i = 0; i < Font::CHAR_COUNT; ++i) {
        const Font::Glyph& g = font.GlyphAt(i);
        FUZZ_CHECK(g.x0 <= g.x1 && g.x1 <= Font::ATLAS_SIZE && g.y0 <= g.y1 && g.y1 <= Font::ATLAS_SIZE);
    }
    return 0;
}
