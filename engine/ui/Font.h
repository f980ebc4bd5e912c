#pragma once
// The UI's font: DejaVu Sans through stb_truetype, baked at 64 px into an atlas picture (Latin-1
// characters; others show as '?'); without the font file, stb_easy_font's bitmap lines (ASCII).
// The file is checked before stb reads it (TrueTypeCheck): a damaged one is the bitmap font too.
// Backend-neutral: the atlas is a Texture2D like any other (alpha = coverage, red = nearness to the
// glyph for outlines, row 0 at the top of the bitmap), each glyph in a cell with PAD pixels of room,
// drawn mipmapped so smaller text reads well.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

class Font {
  public:
    static constexpr int FIRST_CHAR = 32, CHAR_COUNT = 224;  // Latin-1 from the space on
    static constexpr float BAKE_PIXELS = 64.0f;
    static constexpr int ATLAS_SIZE = 1024;
    // Room round each glyph in the atlas, in pixels at BAKE_PIXELS: an outline is at most this wide.
    static constexpr int PAD = 8;

    // One baked character: its atlas rectangle, offset from the pen at the baseline (y down) and advance,
    // all at BAKE_PIXELS.
    struct Glyph {
        unsigned short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float xoff = 0, yoff = 0, xadvance = 0;
    };

    // Font files larger than this are not read: DejaVu Sans is 0.7 MB.
    static constexpr uintmax_t MAX_FILE_BYTES = uintmax_t{64} << 20;

    // A font file that is missing or cannot be read is one warning line, one that is damaged (or not a
    // TrueType font) one error line naming it and what is wrong; the font is then the bitmap one.
    explicit Font(const std::string& fontFile);
    // Starts baking a font file on a thread of its own; the next Font made from that file takes the
    // result (waiting for the thread if need be) instead of baking it again, with the same lines logged
    // then. For start-up: the window bakes its font while its graphics context is being made. Does
    // nothing while another file is being baked ahead.
    static void BakeAhead(const std::string& fontFile);
    // The same from a font file's bytes; `name` names it in the error line.
    Font(std::span<const uint8_t> ttf, const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool TrueType() const { return atlas != nullptr; }
    Texture2D* Atlas() const { return atlas.get(); }
    const Glyph& GlyphAt(int index) const { return glyphs[static_cast<size_t>(index)]; }
    float Ascent() const { return ascent; }          // at BAKE_PIXELS
    float LineHeight() const { return lineHeight; }  // at BAKE_PIXELS

    // A font baked but not yet made: no atlas (`rgba` empty) when it could not be, with the line to log.
    // Made on any thread; only the Font made from it is an object of the runtime.
    struct Baked {
        std::array<Glyph, CHAR_COUNT> glyphs{};
        std::vector<uint8_t> rgba;
        float ascent = 0, lineHeight = BAKE_PIXELS;
        std::string warning, error;
    };
    static Baked Bake(std::span<const uint8_t> ttf, const std::string& name);

  private:
    void Adopt(Baked baked);

    std::array<Glyph, CHAR_COUNT> glyphs{};
    std::unique_ptr<Texture2D> atlas;
    float ascent = 0, lineHeight = BAKE_PIXELS;
};

}  // namespace engine
