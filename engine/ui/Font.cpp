#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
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

// Moves each glyph stb baked into a cell of its own in `out` with PAD pixels of room on every side, so
// that an outline drawn round it reads no neighbour; false when the cells do not fit.
bool Repack(const std::vector<unsigned char>& baked, std::array<stbtt_bakedchar, Font::CHAR_COUNT>& chars,
            std::vector<unsigned char>& out) {
    constexpr int N = Font::ATLAS_SIZE, PAD = Font::PAD;
    out.assign(static_cast<size_t>(N) * N, 0);
    int x = 0, y = 0, rowH = 0;
    for (stbtt_bakedchar& b : chars) {
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        if (x + w + 2 * PAD > N) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        if (y + h + 2 * PAD > N) return false;
        for (int r = 0; r < h; ++r)
            std::copy_n(&baked[static_cast<size_t>(b.y0 + r) * N + b.x0], w,
                        &out[static_cast<size_t>(y + PAD + r) * N + x + PAD]);
        b.x0 = static_cast<unsigned short>(x + PAD);
        b.y0 = static_cast<unsigned short>(y + PAD);
        b.x1 = static_cast<unsigned short>(x + PAD + w);
        b.y1 = static_cast<unsigned short>(y + PAD + h);
        x += w + 2 * PAD;
        rowH = std::max(rowH, h + 2 * PAD);
    }
    return true;
}

// The red byte of a pixel `distance` pixels from its glyph: 255 up to half a pixel away, falling to 0
// at PAD pixels (rounded to the nearest, halves up).
uint8_t NearnessByte(float distance) {
    const float near = 1.0f - std::max(0.0f, distance - 0.5f) / static_cast<float>(Font::PAD);
    const float scaled = std::clamp(near, 0.0f, 1.0f) * 255.0f;
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// The atlas's pixels: alpha the coverage, red how near the glyph a pixel is, what an outline is drawn
// from. The distance to the nearest pixel at least half covered is two chamfer passes (steps of 1 and
// 1.41), close enough to the true distance for an outline, taken at most PAD. Each glyph's cell is
// worked on its own: a pixel outside a glyph's cell is more than PAD from that glyph (the cell has PAD
// pixels of room on every side), so outside every cell the distance is PAD.
std::vector<uint8_t> AtlasPixels(const std::vector<unsigned char>& coverage,
                                 const std::array<stbtt_bakedchar, Font::CHAR_COUNT>& chars) {
    constexpr int N = Font::ATLAS_SIZE, PAD = Font::PAD;
    constexpr float FAR = static_cast<float>(PAD), DIAG = 1.41421f;
    std::vector<uint8_t> rgba(coverage.size() * 4);
    const uint8_t far = NearnessByte(FAR);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4] = far;
        rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    std::vector<float> d;
    for (const stbtt_bakedchar& b : chars) {
        const int x0 = b.x0 - PAD, y0 = b.y0 - PAD, w = b.x1 - b.x0 + 2 * PAD, h = b.y1 - b.y0 + 2 * PAD;
        d.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                d[static_cast<size_t>(y) * w + x] =
                    coverage[static_cast<size_t>(y0 + y) * N + x0 + x] >= 128 ? 0.0f : FAR;
        // Each row takes first from the row before it, then from its left (forwards) or right (backwards)
        // neighbour, along the row.
        for (int y = 0; y < h; ++y) {
            float* row = &d[static_cast<size_t>(y) * w];
            if (y > 0) {
                const float* above = row - w;
                for (int x = 0; x < w; ++x) {
                    float v = std::min(row[x], above[x] + 1.0f);
                    if (x > 0) v = std::min(v, above[x - 1] + DIAG);
                    if (x + 1 < w) v = std::min(v, above[x + 1] + DIAG);
                    row[x] = v;
                }
            }
            for (int x = 1; x < w; ++x) row[x] = std::min(row[x], row[x - 1] + 1.0f);
        }
        for (int y = h - 1; y >= 0; --y) {
            float* row = &d[static_cast<size_t>(y) * w];
            if (y + 1 < h) {
                const float* below = row + w;
                for (int x = 0; x < w; ++x) {
                    float v = std::min(row[x], below[x] + 1.0f);
                    if (x + 1 < w) v = std::min(v, below[x + 1] + DIAG);
                    if (x > 0) v = std::min(v, below[x - 1] + DIAG);
                    row[x] = v;
                }
            }
            for (int x = w - 2; x >= 0; --x) row[x] = std::min(row[x], row[x + 1] + 1.0f);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgba[(static_cast<size_t>(y0 + y) * N + x0 + x) * 4] = NearnessByte(d[static_cast<size_t>(y) * w + x]);
    }
    return rgba;
}

// Reads a font file and bakes it; the line to log when it cannot be (a warning when the file cannot be
// read, an error when it is damaged).
Font::Baked BakeFile(const std::string& fontFile) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(fontFile, ec);
    std::string why;
    std::vector<uint8_t> ttf;
    if (ec)
        why = ec.message();
    else if (size > Font::MAX_FILE_BYTES)
        why = std::to_string(size) + " bytes, more than a font file has";
    else {
        ttf.resize(static_cast<size_t>(size));
        std::ifstream in(fontFile, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(ttf.data()), static_cast<std::streamsize>(ttf.size())))
            why = "it cannot be read";
    }
    if (why.empty()) return Font::Bake(ttf, fontFile);
    Font::Baked failed;
    failed.warning = FallbackLine(fontFile, why);
    return failed;
}

// The one font file being baked ahead, if any.
struct Ahead {
    std::mutex mutex;
    std::string file;
    std::future<Font::Baked> baked;
};

Ahead& BakingAhead() {
    static Ahead ahead;
    return ahead;
}

}  // namespace

void Font::BakeAhead(const std::string& fontFile) {
    Ahead& ahead = BakingAhead();
    std::lock_guard lock(ahead.mutex);
    if (ahead.baked.valid()) return;
    ahead.file = fontFile;
    ahead.baked = std::async(std::launch::async, [fontFile] { return BakeFile(fontFile); });
}

Font::Font(const std::string& fontFile) {
    std::future<Baked> ready;
    {
        Ahead& ahead = BakingAhead();
        std::lock_guard lock(ahead.mutex);
        if (ahead.baked.valid() && ahead.file == fontFile) ready = std::move(ahead.baked);
    }
    Adopt(ready.valid() ? ready.get() : BakeFile(fontFile));
}

Font::Font(std::span<const uint8_t> ttf, const std::string& name) {
    Adopt(Bake(ttf, name));
}

void Font::Adopt(Baked baked) {
    if (!baked.warning.empty()) Log::Warning(baked.warning);
    if (!baked.error.empty()) Log::Error(baked.error);
    if (baked.rgba.empty()) return;
    glyphs = baked.glyphs;
    ascent = baked.ascent;
    lineHeight = baked.lineHeight;
    atlas = std::make_unique<Texture2D>("FontAtlas", ATLAS_SIZE, ATLAS_SIZE, std::move(baked.rgba));
}

Font::Baked Font::Bake(std::span<const uint8_t> ttf, const std::string& name) {
    Baked result;
    std::string why = TrueTypeCheck::Problem(ttf, FIRST_CHAR, CHAR_COUNT);
    // stb takes the bytes as not const; it only reads them.
    auto* data = const_cast<unsigned char*>(ttf.data());
    if (why.empty()) why = TooLargeForTheAtlas(data);
    if (why.empty()) {
        std::vector<unsigned char> packed(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE), coverage;
        std::array<stbtt_bakedchar, CHAR_COUNT> baked{};
        const int r = stbtt_BakeFontBitmap(data, 0, BAKE_PIXELS, packed.data(), ATLAS_SIZE, ATLAS_SIZE, FIRST_CHAR,
                                           CHAR_COUNT, baked.data());
        stbtt_fontinfo info;
        if (r <= 0 || !Repack(packed, baked, coverage) || !stbtt_InitFont(&info, data, 0)) {
            why = "its characters do not fit an atlas of " + std::to_string(ATLAS_SIZE) + " pixels at " +
                  std::to_string(static_cast<int>(BAKE_PIXELS)) + " px";
        } else {
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
            const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXELS);
            result.ascent = asc * scale;
            result.lineHeight = (asc - desc + gap) * scale;
            for (int i = 0; i < CHAR_COUNT; ++i) {
                const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
                result.glyphs[static_cast<size_t>(i)] = Glyph{b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
            }
            // Texture row k is the bitmap's row k (top first): the glyph quads take their v that way.
            result.rgba = AtlasPixels(coverage, baked);
        }
    }
    if (result.rgba.empty()) result.error = FallbackLine(name, why);
    return result;
}

Font::~Font() = default;

}  // namespace engine
