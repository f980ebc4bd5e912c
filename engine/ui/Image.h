#pragma once
// A picture of the UI: a sprite (a rectangle of a texture) stretched over its rectangle and tinted by
// its colour; with no sprite, a plain rectangle of the colour.
#include "engine/assets/Sprite.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    // Null when none is set (sprites are shared assets that live for the run).
    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* s) { sprite = s; }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }

  private:
    friend void RegisterEngineComponents();
    Ref<Sprite> sprite;
    bool preserveAspect = false;
};

}  // namespace engine
