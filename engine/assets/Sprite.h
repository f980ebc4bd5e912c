#pragma once
// A picture for UI images and sprite renderers: a rectangle of a texture (all of it for a plain
// sprite). Its size in pixels is the rectangle's size.
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class Sprite : public Object {
  public:
    // The whole texture.
    Sprite(std::string name, Texture2D& texture);
    // rect must lie inside the texture.
    Sprite(std::string name, Texture2D& texture, const RectInt& rect);

    // Empty once the texture is gone (store textures live for the process).
    Texture2D* Texture() const { return texture.Get(); }
    const RectInt& Rect() const { return rect; }
    int Width() const { return rect.width; }
    int Height() const { return rect.height; }
    Vec2 Size() const { return Vec2(static_cast<float>(rect.width), static_cast<float>(rect.height)); }

  private:
    Ref<Texture2D> texture;
    RectInt rect;
};

// A sprite field of a component (an image's picture) is written as the sprite's asset path
// ("Atlas/Main/btn_start"), or null. Sprites are shared assets, so clones keep the same one. Declared
// here, beside the type, so that every field of type Ref<Sprite> reads the same way.
template <>
struct FieldCodec<Ref<Sprite>> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Ref<Sprite>& out, FieldContext& ctx);
};

}  // namespace engine
