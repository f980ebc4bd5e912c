/*
 * Answers two questions about the floor areas: does a piece lie on one, and which point inside is
 * nearest. The work is done flat, in Vec2, whose y holds the world z; heights are handled apart.
 * Winding is worked out from the corners and multiplied into the cross products, so both corner
 * orders give the same result. The tests count on a convex outline without repeated corners, which
 * is what Valid checks.
 */
#include "game/gameplay/ReachArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scour {
namespace {

using engine::Vec2;

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
float Cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// +1 when the corners go counter-clockwise (x right, z up), -1 clockwise, 0 without area.
float Winding(const std::vector<Vec2>& c) {
    // The sum is twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1
    // + 0 = 2.
    float twice = 0.0f;
    for (size_t i = 0; i < c.size(); ++i) twice += Cross(c[i], c[(i + 1) % c.size()]);
    return twice > 1e-6f ? 1.0f : twice < -1e-6f ? -1.0f : 0.0f;
}

// Inside means on the inner side of each edge, which is enough only for a convex outline. The
// small tolerance lets points on an edge count as inside.
bool Inside(const std::vector<Vec2>& c, float winding, const Vec2& p) {
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % c.size()];
        if (winding * Cross(b - a, p - a) < -1e-6f) return false;
    }
    return true;
}

// Projects p onto the line and clamps to the ends: for (0,0) to (2,0) and p (3,1), t is 6/4,
// clamped to 1, giving (2,0). A segment without length gives a.
Vec2 NearestOnSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    const Vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return a + d * t;
}

// The outline moved `inset` inwards: each edge moved along its inward normal, the corners where the moved
// neighbours meet. Nothing when the outline is too narrow for it.
std::optional<std::vector<Vec2>> Shrunk(const std::vector<Vec2>& c, float winding, float inset) {
    const size_t n = c.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& prev = c[(i + n - 1) % n];
        const Vec2& at = c[i];
        const Vec2& next = c[(i + 1) % n];
        // A repeated corner would leave an edge of zero length here, which cannot be normalized.
        const Vec2 e0 = glm::normalize(at - prev), e1 = glm::normalize(next - at);
        const Vec2 n0 = Vec2(-e0.y, e0.x) * winding, n1 = Vec2(-e1.y, e1.x) * winding;  // inward
        const Vec2 p0 = prev + n0 * inset, p1 = at + n1 * inset;
        const float den = Cross(e0, e1);
        if (std::abs(den) < 1e-6f) {
            out[i] = at + n0 * inset;  // the edges run on in a line
            continue;
        }
        // Where the two moved edge lines cross. For the square (0,0) to (4,4) with inset 1, at
        // corner (0,0): p0 is (1,4), e0 (0,-1), p1 (0,1), the cross products are 3 and 1, and the
        // corner lands on (1,1).
        out[i] = p0 + e0 * (Cross(p1 - p0, e1) / den);
    }
    // Moved too far, the outline turns inside out: its corners leave the original or its winding flips.
    if (Winding(out) != winding) return std::nullopt;
    for (const Vec2& p : out)
        if (!Inside(c, winding, p)) return std::nullopt;
    return out;
}

}  // namespace

// The checks build on each other: the area needs finite corners, and the convexity test needs the
// winding's sign.
bool ReachArea::Valid(std::string& error) const {
    if (corners.size() < 3) {
        error = "an area needs at least 3 corners";
        return false;
    }
    for (const Vec2& c : corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(surface)) {
            error = "an area's corners and surface must be finite numbers";
            return false;
        }
    const float winding = Winding(corners);
    if (winding == 0.0f) {
        error = "the corners enclose no area";
        return false;
    }
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = corners[(i + 1) % n] - corners[i];
        const Vec2 b = corners[(i + 2) % n] - corners[(i + 1) % n];
        if (glm::length(a) < 1e-4f) {
            error = "corners " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " are the same";
            return false;
        }
        // Each corner has to turn the same way as the whole outline; a corner on a straight line
        // passes. Round i looks at corner i + 1, hence the index in the message.
        if (winding * Cross(a, b) < -1e-6f) {
            error = "the outline is not convex at corner " + std::to_string((i + 1) % n) +
                    " (make it two areas)";
            return false;
        }
    }
    return true;
}

// With the surface at 0 a pivot from -0.1 to 0.4 counts, both ends included. An outline without
// area holds nothing.
bool ReachArea::Holds(const engine::Vec3& p) const {
    if (p.y < surface - BELOW || p.y > surface + ABOVE) return false;
    const float winding = Winding(corners);
    return winding != 0.0f && Inside(corners, winding, Vec2(p.x, p.z));
}

// Needs at least one corner. A point already inside the inset outline keeps its x and z and only
// takes the surface's height.
engine::Vec3 ReachArea::Nearest(const engine::Vec3& p, float inset) const {
    const float winding = Winding(corners);
    const Vec2 flat(p.x, p.z);
    std::vector<Vec2> outline = corners;
    if (winding != 0.0f && inset > 0.0f) {
        if (auto shrunk = Shrunk(corners, winding, inset)) {
            outline = std::move(*shrunk);
        } else {
            // The mean of the corners, which lies within a convex outline.
            Vec2 middle(0.0f);
            for (const Vec2& c : corners) middle += c;
            middle /= static_cast<float>(corners.size());
            return {middle.x, surface, middle.y};
        }
    }
    if (winding != 0.0f && Inside(outline, winding, flat)) return {p.x, surface, p.z};
    Vec2 best = outline.front();
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 q = NearestOnSegment(outline[i], outline[(i + 1) % outline.size()], flat);
        const float d = glm::length(q - flat);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return {best.x, surface, best.y};
}

std::optional<engine::Vec3> NearestInside(const std::vector<ReachArea>& areas, const engine::Vec3& p,
                                          float inset) {
    std::optional<engine::Vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const ReachArea& a : areas) {
        const engine::Vec3 q = a.Nearest(p, inset);
        // Height counts like distance: an area 1.0 away on the same level beats one 0.3 away but
        // 0.9 higher, which scores 1.2.
        const float d = glm::length(engine::Vec2(q.x - p.x, q.z - p.z)) + std::abs(q.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

bool AnyHolds(const std::vector<ReachArea>& areas, const engine::Vec3& p) {
    for (const ReachArea& a : areas)
        if (a.Holds(p)) return true;
    return false;
}

}  // namespace scour
