#pragma once
// The floor a view's mop and shovel reach: where a piece of rubbish (or a dead fly) may lie in that view
// and still be seen and swept. One area is a convex outline on the floor (x, z corners, in order either
// way round) at the height of the surface it lies on; a view may have several (a floor and a raised
// top). The level script gives them per view ("rubbish": {"reach": {...}}); a piece that comes to rest
// outside every area of the view its rubbish job is done in is slid back to the nearest point inside.
//
//   ReachArea a{0.0f, {{-24.3f, -6.4f}, {-22.7f, -6.4f}, {-22.55f, -5.0f}, {-24.3f, -5.0f}}};
//   a.Holds({-23.0f, 0.02f, -5.7f});        // true
//   a.Nearest({-22.1f, 0.0f, -5.7f}, 0.03f); // the point 3 cm inside the east edge, at the floor
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace scour {

struct ReachArea {
    // A piece counts as lying on the area from this far under its surface to this far above it (lying on
    // its side, or on the mop's head).
    static constexpr float BELOW = 0.1f;
    static constexpr float ABOVE = 0.4f;

    float surface = 0.0f;              // the height of the floor or top it lies on
    std::vector<engine::Vec2> corners;  // (x, z)

    // Whether the corners make a convex outline with some area; otherwise `error` says why.
    bool Valid(std::string& error) const;
    // Whether a piece whose pivot (its bottom) is at `p` lies on the area.
    bool Holds(const engine::Vec3& p) const;
    // The point of the area nearest `p` over the floor, `inset` inside its edges (or its middle when the
    // area is narrower than that), at the surface's height.
    engine::Vec3 Nearest(const engine::Vec3& p, float inset) const;
};

// The point inside the nearest of `areas` (distance over the floor plus the height between), `inset` inside
// its edges; nothing when there are no areas.
std::optional<engine::Vec3> NearestInside(const std::vector<ReachArea>& areas, const engine::Vec3& p, float inset);
bool AnyHolds(const std::vector<ReachArea>& areas, const engine::Vec3& p);

}  // namespace scour
