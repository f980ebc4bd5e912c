#pragma once
// Draws a frame with OpenGL 3.3 core, using nothing OpenGL ES 3.0 lacks (so the same code can serve a
// phone): first the world through each camera of RenderWorld, lowest depth first, then the UI canvas
// by canvas, back to front.
//
// - World: the first camera clears colour and depth to its background colour, later ones depth only.
//   Opaque and unlit meshes first, near to far so the depth test turns hidden pixels away before they
//   are shaded (depth tested and written, back faces culled; see the handedness note in
//   engine/render/Camera.h: front faces are clockwise on screen), then transparent meshes and sprites
//   by sortingOrder and, within one order, far to near, alpha-blended without depth writes.
//   Then particle systems, one draw each: camera-facing round soft dots of each particle's size and
//   colour, depth tested without depth writes, blended premultiplied (a solid core over what is behind,
//   a glow that adds light).
//   Light: the ambient lights' sum plus each directional light's colour × intensity × max(0, n·-dir),
//   up to 4 directional lights, worked out per vertex; with no light in the world at all, surfaces show
//   their own colour. Untextured surfaces take no texture sample (the dearest part of a pixel on a
//   software renderer).
// - UI: every canvas (EventSystem's draw order) draws the Images and Texts under it in hierarchy order
//   (children after their parents), in screen pixels, with their effective colour (canvas groups'
//   alpha multiplied in). Camera canvases are drawn as overlays, as they are laid out.
// - Text: DejaVu Sans through stb_truetype, baked at 64 px into a mipmapped atlas (Latin-1 characters; others show as '?'), wrapped at word
//   boundaries to the rectangle's width; without the font file, stb_easy_font's bitmap lines.
// - Textures go to the GPU the first time they are drawn; after that, each Apply's changed rectangle
//   only (Texture2D::TakeDirtyRegion).
//
// Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"

namespace engine {

class GlRenderer {
  public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // A font file that cannot be read is one warning line; texts then use the bitmap font.
    explicit GlRenderer(const std::string& fontFile = DEFAULT_FONT);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the world and the UI into the current framebuffer of width × height pixels.
    void DrawFrame(int width, int height);

    // What went to the GPU, for tests: texture uploads whole and in part, and the last part's rectangle.
    struct UploadStats {
        int wholeUploads = 0;
        int partialUploads = 0;
        RectInt lastPartial;
    };
    const UploadStats& Uploads() const { return uploads; }
    // Draw calls for particle systems in the last frame (one per system each camera sees).
    int ParticleDraws() const { return particleDraws; }
    // True when the TrueType font was loaded (false: the bitmap fallback draws text).
    bool HasTrueTypeFont() const;

  private:
    struct State;
    std::unique_ptr<State> s;
    UploadStats uploads;
    int particleDraws = 0;
};

}  // namespace engine
