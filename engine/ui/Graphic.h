#pragma once
// Base of the UI's visible elements (Image, Text): a colour, and whether the UI ray cast can hit it.
// A graphic takes part only on an object with a RectTransform under a canvas; the event system keeps
// the list of graphics that take part, so a hit test never scans the world.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

void RegisterEngineComponents();
class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // Null when the object's transform is a plain one.
    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on this object or above; null when none.
    Canvas* GetCanvas() const;
    // The colour's alpha times the alphas of the canvas groups above (what the renderer draws with).
    float EffectiveAlpha() const;
    // The alphas of the canvas groups above multiplied (what a border, outline or shadow is faded by).
    float GroupAlpha() const;
    Color EffectiveColor() const;

  protected:
    friend void RegisterEngineComponents();
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
};

}  // namespace engine
