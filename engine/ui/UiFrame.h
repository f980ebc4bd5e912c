#pragma once
// The UI part of a frame, without any graphics API: every canvas (EventSystem's draw order) lays out the
// Images and Texts under it in hierarchy order (children after their parents), in screen pixels with y
// up, with their effective colour (canvas groups' alpha multiplied in). Camera canvases are drawn as
// overlays, as they are laid out. Quads come in batches of one texture each, in drawing order.
//
// Text is wrapped at word boundaries to its rectangle's width, aligned in it, each glyph in its markup
// run's colour (tags take no room): with the TrueType font, one quad a glyph from its atlas; with the
// bitmap font, stb_easy_font's bars as plain quads.
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

class Font;

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

struct UiBatch {
    Texture2D* texture = nullptr;  // null: plain colour (no texture sample)
    bool mipmaps = false;          // the font atlas: drawn from its smaller levels when small
    std::vector<UiVertex> vertices;  // six a quad (two triangles)
};

struct UiFrame {
    std::vector<UiBatch> batches;

    // Lays out the current EventSystem's canvases with this font (nothing without an EventSystem).
    void Build(const Font& font);
};

}  // namespace engine
