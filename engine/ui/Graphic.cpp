/*
 * EffectiveColor keeps the graphic's own rgb and takes its alpha from EffectiveAlpha, which
 * multiplies in GroupAlpha; each call asks the canvas groups afresh, so a fade needs no call on
 * the graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(GetGameObject());
}

float Graphic::EffectiveAlpha() const {
    return color.a * GroupAlpha();
}

float Graphic::GroupAlpha() const {
    return CanvasGroup::At(GetGameObject()).alpha;
}

Color Graphic::EffectiveColor() const {
    return Color(Vec3(color), EffectiveAlpha());
}

}  // namespace engine
