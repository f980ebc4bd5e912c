#pragma once
// Draws a sprite as a flat picture in the object's XY plane, centred on the object, facing -Z (toward
// a camera that looks along +Z at it), `pixelsPerUnit` sprite pixels to a world unit.
//
//   {"type": "SpriteRenderer", "sprite": "Atlas/Item/fly", "color": [1, 1, 1, 1], "flipX": false,
//    "flipY": false, "sortingOrder": 0, "pixelsPerUnit": 100}
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    Ref<Sprite> sprite;  // empty: draws nothing
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    float pixelsPerUnit = 100.0f;

    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* s) { sprite = Ref<Sprite>(s); }
    // The picture's size in world units (before the object's scale); zero without a sprite.
    Vec2 WorldSize() const {
        const Sprite* s = sprite.Get();
        return s && pixelsPerUnit > 0.0f ? s->Size() / pixelsPerUnit : Vec2(0.0f);
    }
};

}  // namespace engine
