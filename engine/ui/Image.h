#pragma once
// A picture of the UI: a sprite (a rectangle of a texture) stretched over its rectangle and tinted by
// its colour; with no sprite, a plain rectangle of the colour.
//
// Its style, drawn by the UI shader from a rounded-rectangle distance (no pictures): rounded corners,
// a border inside the edge, a soft drop shadow behind it, and a vertical shade (lighter at the top,
// darker at the bottom). Lengths are in the canvas's units, like the rectangle's size.
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ImageStyle {
    float cornerRadius = 0.0f;               // at most half the shorter side
    float borderWidth = 0.0f;                // drawn inside the rectangle
    Color borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no shadow
    Vec2 shadowOffset{0.0f, -6.0f};          // y up
    float shadowBlur = 8.0f;                 // the width of the shadow's soft edge
    float shade = 0.0f;                      // 0..1: the top this much lighter, the bottom this much darker
                                             // (the middle keeps the colour)

    bool Shaped() const { return cornerRadius > 0.0f || borderWidth > 0.0f; }
};

class Image : public Graphic {
  public:
    // Null when none is set (sprites are shared assets that live for the run).
    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(Sprite* s) { sprite = s; }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    const ImageStyle& Style() const { return style; }
    ImageStyle& Style() { return style; }

    // Mends a style a file set out of range (negative lengths, a shade outside 0..1); empty when sound.
    std::string Repair();

  private:
    friend void RegisterEngineComponents();
    Ref<Sprite> sprite;
    bool preserveAspect = false;
    ImageStyle style;
};

}  // namespace engine
