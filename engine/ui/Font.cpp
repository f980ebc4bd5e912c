#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

Font::Font(const std::string& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ttf.empty()) {
        std::vector<unsigned char> coverage(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
        std::array<stbtt_bakedchar, CHAR_COUNT> baked{};
        const int r = stbtt_BakeFontBitmap(ttf.data(), 0, BAKE_PIXELS, coverage.data(), ATLAS_SIZE,
                                           ATLAS_SIZE, FIRST_CHAR, CHAR_COUNT, baked.data());
        stbtt_fontinfo info;
        if (r != 0 && stbtt_InitFont(&info, ttf.data(), 0)) {
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
            const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXELS);
            ascent = asc * scale;
            lineHeight = (asc - desc + gap) * scale;
            for (int i = 0; i < CHAR_COUNT; ++i) {
                const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
                glyphs[static_cast<size_t>(i)] = Glyph{b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
            }
            // Texture row k is the bitmap's row k (top first): the glyph quads take their v that way.
            std::vector<uint8_t> rgba(coverage.size() * 4, 255);
            for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
            atlas = std::make_unique<Texture2D>("FontAtlas", ATLAS_SIZE, ATLAS_SIZE, std::move(rgba));
        }
    }
    if (!atlas) Log::Warning(fontFile + ": cannot be read as a font; texts are drawn in the plain bitmap font");
}

Font::~Font() = default;

}  // namespace engine
