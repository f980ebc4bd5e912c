#pragma once
// A picture for UI images and sprite renderers: a rectangle of a texture (all of it for a plain
// sprite). Its size in pixels is the rectangle's size.
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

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

}  // namespace engine
