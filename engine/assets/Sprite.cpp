#include "engine/assets/Sprite.h"

#include <cassert>

namespace engine {

Sprite::Sprite(std::string name, Texture2D& tex)
    : Sprite(std::move(name), tex, {0, 0, tex.Width(), tex.Height()}) {}

Sprite::Sprite(std::string name, Texture2D& tex, const RectInt& r)
    : Object(std::move(name)), texture(&tex), rect(r) {
    assert(!r.Empty() && r.x >= 0 && r.y >= 0 && r.x + r.width <= tex.Width() &&
           r.y + r.height <= tex.Height() &&
           "sprite rectangle outside its texture: check the atlas coordinates");
}

}  // namespace engine
