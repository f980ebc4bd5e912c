#pragma once
// The world part of a frame, made from RenderWorld without any graphics API: what a backend (engine/gl)
// draws, in the order it draws it.
//
// - One pass per camera, lowest depth first. The first clears colour and depth to its background
//   colour, later ones depth only.
// - In each pass, the opaque and unlit meshes near to far (so the depth test turns hidden pixels away
//   before they are shaded: depth tested and written, back faces culled; see the handedness note in
//   engine/render/Camera.h: front faces are clockwise on screen), then transparent meshes and sprites by
//   sortingOrder and, within one order, far to near (alpha-blended without depth writes), then the
//   particle systems the camera sees, each one batch of camera-facing quads.
// - Light: the ambient lights' sum plus up to 4 directional lights (colour × intensity and direction);
//   with no light in the world at all, surfaces are unlit and show their own colour.
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh;
class RenderWorld;

// A mesh drawn once: its place, colour and texture (null: untextured, no texture sample).
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Mat4 model{1.0f};
    Color color{1.0f};
    Texture2D* texture = nullptr;
    Vec4 uvRect{0, 0, 1, 1};  // offset and size of the texture coordinates
    bool lit = true;
    bool cull = true;
    bool tiled = false;  // the texture repeats and has smaller levels (Material::tiled)
    bool blob = false;   // a contact shadow: the renderer's own soft round picture, no texture
    int order = 0;  // sortingOrder
    int layer = 0;
};

// A particle's quad corner: its centre in the world, the corner (-0.5..0.5), its diameter and colour.
struct ParticleVertex {
    float x, y, z;
    float cx, cy, size;
    float r, g, b, a;
};

struct CameraPass {
    Color background{0.0f};
    bool clearColor = false;  // the first pass: clear colour and depth; later ones depth only
    Mat4 view{1.0f}, projection{1.0f};
    std::vector<const DrawItem*> opaque;       // near to far
    std::vector<const DrawItem*> transparent;  // by order, then far to near
    // One batch of six vertices a particle (two triangles) for each particle system drawn.
    std::vector<std::vector<ParticleVertex>> particles;
};

struct WorldFrame {
    static constexpr int MAX_DIRECTIONAL = 4;
    Vec3 ambient{0.0f};
    std::vector<Vec3> lightDirections;  // normalised, at most MAX_DIRECTIONAL
    std::vector<Vec3> lightColors;
    std::vector<DrawItem> opaque, transparent;  // what the passes point into
    std::vector<CameraPass> passes;

    // Makes this frame from the world's cameras, renderers, lights and particle systems.
    void Build(const RenderWorld& world);
};

}  // namespace engine
