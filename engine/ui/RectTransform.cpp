/*
 * Lays out a UI rectangle by climbing to the top of its tree, then composing offset and scale on
 * the way back down. Place does this again for each query of a rectangle, scale or point, so the
 * cost grows with the depth of the tree.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(const Vec2& v) {
    anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    anchorMax = v;
    Changed();
}
void RectTransform::SetPivot(const Vec2& v) {
    pivot = v;
    Changed();
}
void RectTransform::SetSizeDelta(const Vec2& v) {
    sizeDelta = v;
    Changed();
}

RectTransform::Placement RectTransform::Place() const {
    Placement parent;
    const auto* parentRect = dynamic_cast<const RectTransform*>(Parent());
    if (!parentRect) {
        // The top of a UI tree: its parent is the screen, in the canvas's units.
        const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
        const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float s = canvas ? canvas->ScaleFactor() : Canvas::DefaultScaleFactor();
        const Vec2 units = screen / s;
        if (canvas) {
            // A top-level canvas covers the whole screen whatever its own anchors and position.
            Placement p;
            // On a 720x1280 screen at scale 1 with pivot 0.5, the rect runs from -360,-640 to
            // 360,640 and the offset is 360,640, so its lower-left corner lands on pixel 0,0.
            p.scale = Vec2(s);
            p.rect = {-pivot * units, (Vec2(1.0f) - pivot) * units};
            p.offset = pivot * screen;
            return p;
        }
        parent.scale = Vec2(s);
        parent.rect = {Vec2(0.0f), units};
    } else {
        parent = parentRect->Place();
    }
    const Vec2 parentSize = parent.rect.Size();
    const Vec2 aMin = parent.rect.min + anchorMin * parentSize;
    const Vec2 aMax = parent.rect.min + anchorMax * parentSize;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // With anchors 0 and 1 in a parent from -100 to 100, sizeDelta -20 and pivot 0.5, the size is
    // 180 and the pivot sits at 0, so the rectangle spans -90 to 90.
    const Vec2 pivotInParent = glm::mix(aMin, aMax, pivot) + AnchoredPosition();
    Placement p;
    p.rect = {-pivot * size, (Vec2(1.0f) - pivot) * size};
    p.scale = parent.scale * Vec2(LocalScale());
    // Only the parent's scale moves the pivot; this object's own scale leaves it in place.
    p.offset = parent.offset + parent.scale * pivotInParent;
    return p;
}

UiRect RectTransform::Rect() const {
    return Place().rect;
}

Vec2 RectTransform::PixelScale() const {
    return Place().scale;
}

Vec2 RectTransform::LocalToScreen(const Vec2& local) const {
    const Placement p = Place();
    return p.offset + p.scale * local;
}

UiRect RectTransform::ScreenRect() const {
    const Placement p = Place();
    const Vec2 a = p.offset + p.scale * p.rect.min;
    const Vec2 b = p.offset + p.scale * p.rect.max;
    return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the rectangle
}

std::unique_ptr<Transform> RectTransform::CloneTransform() const {
    auto t = std::make_unique<RectTransform>();
    t->SetLocalPosition(LocalPosition());
    t->SetLocalRotation(LocalRotation());
    t->SetLocalScale(LocalScale());
    t->anchorMin = anchorMin;
    t->anchorMax = anchorMax;
    t->pivot = pivot;
    t->sizeDelta = sizeDelta;
    return t;
}

}  // namespace engine
