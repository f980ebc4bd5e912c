#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/TrueTypeCheck.h"

namespace engine {
namespace {

std::string FallbackLine(const std::string& name, const std::string& why) {
    return name + ": cannot be read as a font (" + why + "); texts are drawn in the plain bitmap font";
}

// Empty when every character's bitmap fits the atlas at BAKE_PIXELS; otherwise the first that does
// not. stb's baking writes a glyph wider than the atlas past the atlas's rows.
std::string TooLargeForTheAtlas(unsigned char* data) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, 0)) return "stb_truetype cannot read it";
    const float scale = stbtt_ScaleForPixelHeight(&info, Font::BAKE_PIXELS);
    for (int c = Font::FIRST_CHAR; c < Font::FIRST_CHAR + Font::CHAR_COUNT; ++c) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, stbtt_FindGlyphIndex(&info, c), scale, scale, &x0, &y0, &x1, &y1);
        if (x1 - x0 > Font::ATLAS_SIZE - 2 || y1 - y0 > Font::ATLAS_SIZE - 2)
            return "character " + std::to_string(c) + " is " + std::to_string(x1 - x0) + " x " +
                   std::to_string(y1 - y0) + " pixels at " + std::to_string(static_cast<int>(Font::BAKE_PIXELS)) +
                   " px, more than the atlas of " + std::to_string(Font::ATLAS_SIZE);
    }
    return {};
}

}  // namespace

Font::Font(const std::string& fontFile) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(fontFile, ec);
    std::string why;
    std::vector<uint8_t> ttf;
    if (ec)
        why = ec.message();
    else if (size > MAX_FILE_BYTES)
        why = std::to_string(size) + " bytes, more than a font file has";
    else {
        ttf.resize(static_cast<size_t>(size));
        std::ifstream in(fontFile, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(ttf.data()), static_cast<std::streamsize>(ttf.size())))
            why = "it cannot be read";
    }
    if (why.empty())
        Bake(ttf, fontFile);
    else
        Log::Warning(FallbackLine(fontFile, why));
}

Font::Font(std::span<const uint8_t> ttf, const std::string& name) {
    Bake(ttf, name);
}

void Font::Bake(std::span<const uint8_t> ttf, const std::string& name) {
    std::string why = TrueTypeCheck::Problem(ttf, FIRST_CHAR, CHAR_COUNT);
    // stb takes the bytes as not const; it only reads them.
    auto* data = const_cast<unsigned char*>(ttf.data());
    if (why.empty()) why = TooLargeForTheAtlas(data);
    if (why.empty()) {
        std::vector<unsigned char> coverage(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
        std::array<stbtt_bakedchar, CHAR_COUNT> baked{};
        const int r = stbtt_BakeFontBitmap(data, 0, BAKE_PIXELS, coverage.data(), ATLAS_SIZE, ATLAS_SIZE, FIRST_CHAR,
                                           CHAR_COUNT, baked.data());
        stbtt_fontinfo info;
        if (r <= 0 || !stbtt_InitFont(&info, data, 0)) {
            why = "its characters do not fit an atlas of " + std::to_string(ATLAS_SIZE) + " pixels at " +
                  std::to_string(static_cast<int>(BAKE_PIXELS)) + " px";
        } else {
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
    if (!atlas) Log::Error(FallbackLine(name, why));
}

Font::~Font() = default;

}  // namespace engine
