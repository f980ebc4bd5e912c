#pragma once
// The transform of a UI object: a rectangle laid out inside its parent's rectangle.
//
// - anchorMin / anchorMax are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its
//   upper-right). Equal anchors pin a point; apart, the rectangle stretches with the parent.
// - sizeDelta is added to the distance between the anchors: with equal anchors it is the size.
// - pivot is the point of the rectangle (fractions of its own size) that sits at the anchor reference
//   point (the anchors' rectangle at the pivot's fractions) plus the anchored position, and the point
//   it scales about.
// - The anchored position is the local position's x and y, so moving the local position (a tween of it,
//   a window's open position) moves the rectangle.
// Units are canvas units: the top-level canvas maps its reference resolution (720x1280 unless set)
// onto the screen (see Canvas). Local scale shrinks or grows the rectangle and everything inside it
// about the pivot; rotation is ignored by the layout and the hit tests.
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RegisterEngineComponents();

class RectTransform : public Transform {
  public:
    const Vec2& AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const Vec2& v);
    const Vec2& AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const Vec2& v);
    const Vec2& Pivot() const { return pivot; }
    void SetPivot(const Vec2& v);
    const Vec2& SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vec2& v);
    Vec2 AnchoredPosition() const { return Vec2(LocalPosition()); }
    void SetAnchoredPosition(const Vec2& v) { SetLocalPosition(Vec3(v, LocalPosition().z)); }

    // The rectangle in its own units, relative to its pivot (Unity's `rect`).
    UiRect Rect() const;
    // The rectangle on the screen in pixels, y up, with the scales of it and its parents.
    UiRect ScreenRect() const;
    // Canvas units to pixels at this object (with the scales above it), per axis.
    Vec2 PixelScale() const;
    // A point of this rectangle's own units (relative to its pivot) in screen pixels.
    Vec2 LocalToScreen(const Vec2& local) const;

    std::unique_ptr<Transform> CloneTransform() const override;

  private:
    friend void RegisterEngineComponents();

    // How this rectangle reaches the screen: screen = offset + scale * local, local relative to the
    // pivot; `rect` is the rectangle in local units.
    struct Placement {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
        UiRect rect;
    };
    Placement Place() const;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};
};

}  // namespace engine
