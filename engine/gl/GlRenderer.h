#pragma once
// Draws a frame with OpenGL: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser,
// from the same code and shader text (each build puts its own version line first; see GlApi.h). It
// draws what engine/render and engine/ui make of the world (WorldFrame: camera passes and their sorted
// draw lists; UiFrame: UI quads and laid-out glyphs), so it holds no rules of its own about what is
// drawn in which order; only how.
//
// - World: per pass, opaque meshes depth tested and written with back faces culled, then transparent
//   ones alpha-blended without depth writes, then particle systems, one draw each: camera-facing round
//   soft dots, blended premultiplied (a solid core over what is behind, a glow that adds light).
//   Light is worked out per vertex (ambient plus up to 4 directional lights); untextured surfaces take
//   no texture sample (the dearest part of a pixel on a software renderer).
// - UI: one draw per batch, in screen pixels.
// - Textures go to the GPU the first time they are drawn; after that, each Apply's changed rectangle
//   only (Texture2D::TakeDirtyRegion). The font atlas goes up with its smaller levels.
//
// Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"

namespace engine {

struct UiFrame;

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
    // The UI of the last frame drawn: its quads and where each image and text went.
    const UiFrame& LastUi() const;

  private:
    struct State;
    std::unique_ptr<State> s;
    UploadStats uploads;
    int particleDraws = 0;
};

}  // namespace engine
