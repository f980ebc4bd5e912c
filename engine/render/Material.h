#pragma once
// How a renderer colours its mesh: a colour (RGBA, multiplied with the texture), a main texture and a
// shader tag. Every renderer owns its material: cloning an object copies it, so fading one stain's
// colour fades no other. Textures are shared assets (the wipe brush rewrites them in place).
//
// Shader tags: "opaque" (the default), "transparent" (alpha-blended, drawn after the opaque ones, far
// to near), "unlit" (no lighting). Other tags are kept and drawn as "opaque".
//
// In files: {"type": "MeshRenderer", "color": [...], "texture": "textures/Materials/Planks", "tiled": true,
// "tiling": [2, 2]}.
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class Material : public Object {
  public:
    explicit Material(std::string name = "Material") : Object(std::move(name)) {}

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Texture2D> mainTexture;  // empty: plain colour
    std::string shader = "opaque";
    // A surface material's picture: it repeats past the 0..1 square (texture coordinates of the mesh in
    // metres, say) and is drawn with its smaller levels, so a far floor does not shimmer. Only for
    // pictures that never change (the wipe brush's stains are not tiled).
    bool tiled = false;
    Vec2 tiling{1.0f, 1.0f};  // the mesh's texture coordinates are multiplied by this

    Texture2D* MainTexture() const { return mainTexture.Get(); }
    void SetMainTexture(Texture2D* t) { mainTexture = Ref<Texture2D>(t); }
    bool IsTransparent() const { return shader == "transparent"; }

    // Copies colour, texture and shader (not the name).
    void CopyFrom(const Material& other) {
        color = other.color;
        mainTexture = other.mainTexture;
        shader = other.shader;
        tiled = other.tiled;
        tiling = other.tiling;
    }
};

}  // namespace engine
