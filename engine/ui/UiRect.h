#pragma once
// An axis-aligned rectangle of the UI: its lower-left and upper-right corners (y up).
#include "engine/math/Math.h"

namespace engine {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside; a rectangle without area contains nothing.
    bool Contains(const Vec2& p) const {
        return max.x > min.x && max.y > min.y && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
