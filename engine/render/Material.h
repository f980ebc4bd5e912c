#pragma once
// How a renderer colours its mesh: a colour (RGBA, multiplied with the texture), a main texture and a
// shader tag. Every renderer owns its material: cloning an object copies it, so fading one stain's
// colour fades no other. Textures are shared assets (the wipe brush rewrites them in place).
//
// Shader tags: "opaque" (the default), "transparent" (alpha-blended, drawn after the opaque ones, far
// to near), "unlit" (no lighting). Other tags are kept and drawn as "opaque".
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

    Texture2D* MainTexture() const { return mainTexture.Get(); }
    void SetMainTexture(Texture2D* t) { mainTexture = Ref<Texture2D>(t); }
    bool IsTransparent() const { return shader == "transparent"; }

    // Copies colour, texture and shader (not the name).
    void CopyFrom(const Material& other) {
        color = other.color;
        mainTexture = other.mainTexture;
        shader = other.shader;
    }
};

}  // namespace engine
