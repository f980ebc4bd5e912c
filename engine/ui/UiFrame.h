#pragma once
// The UI part of a frame, without any graphics API: every canvas (EventSystem's draw order) lays out the
// Images and Texts under it in hierarchy order (children after their parents), in screen pixels with y
// up, with their effective colour (canvas groups' alpha multiplied in). Camera canvases are drawn as
// overlays, as they are laid out. Quads come in batches of one texture each, in drawing order.
//
// An image with a style is a rounded rectangle: its quad carries the shape (the point's place from the
// rectangle's centre, the half size, the corner radius, the border's width and colour) and the shader
// works out the distance to the rounded edge per pixel. With a drop shadow, the one quad covers the
// shadow too (the rectangle moved by the offset, grown by the blur, its edge fading over the blur's
// width) and the shader lays the image over its shadow: a software renderer pays for every triangle
// and every pixel drawn, and the shadow under the image would be drawn only to be covered.
//
// Text is wrapped at word boundaries to its rectangle's width, aligned in it, each glyph in its markup
// run's colour (tags take no room): with the TrueType font, one quad a glyph from its atlas (grown by
// the outline's width when it has one: the shader draws the outline from the atlas's nearness
// channel); with the bitmap font, stb_easy_font's bars as plain quads. A text's shadow is its glyphs
// once more, before them, moved by the offset and in the shadow's colour.
//
// The held button (EventSystem::HeldButton) and everything under it are drawn scaled about its centre,
// its images' colours tinted: the pressed look.
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;

// What the shader does with a quad.
enum class UiShape { Plain = 0, Rounded = 1, Glyph = 2 };

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    // Rounded: the point from the rectangle's centre and the half size, in pixels. Unused otherwise.
    float sx = 0, sy = 0, hx = 0, hy = 0;
    // Rounded: corner radius, border width, the shadow's blur, in pixels.
    // Glyph: outline width and atlas pixels per screen pixel (the edge's smoothing), in atlas pixels.
    float radius = 0, border = 0, soft = 0, shape = 0;  // shape: a UiShape
    // The border's colour, or the glyph's outline's.
    float er = 0, eg = 0, eb = 0, ea = 0;
    // Rounded: the drop shadow's colour (alpha 0: none) and where it lies from the rectangle, in pixels.
    float shr = 0, shg = 0, shb = 0, sha = 0;
    float shx = 0, shy = 0;
};

struct UiBatch {
    Texture2D* texture = nullptr;  // null: plain colour (no texture sample)
    bool mipmaps = false;          // the font atlas: drawn from its smaller levels when small
    std::vector<UiVertex> vertices;  // six a quad (two triangles)
};

// Where something was drawn, in drawing order: an image's rectangle, or a text's glyphs' bounds with
// the colours its glyphs were drawn in. What tests need to find a text on the drawn frame.
struct UiPlaced {
    bool text = false;
    UiRect rect;
    float alpha = 1.0f;           // the effective alpha it was drawn with
    float pixels = 0.0f;          // a text's font size in pixels
    std::string string;           // a text's string as set (markup included)
    std::vector<Color> colors;    // a text's glyph colours, each once
};

struct UiFrame {
    std::vector<UiBatch> batches;
    std::vector<UiPlaced> placed;

    // Lays out the current EventSystem's canvases with this font (nothing without an EventSystem).
    void Build(const Font& font);

    // Whether anything drawn after item `index` (an image at least 30% opaque) overlaps its rectangle.
    bool CoveredLater(size_t index) const;
};

}  // namespace engine
