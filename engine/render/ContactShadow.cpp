/*
 * Checks the shadow's settings and measures the world box of what is drawn at and below its
 * object. Repair swaps each bad number for a default and joins the messages into one string.
 * DrawnBounds walks the transform tree from the object down and keeps nothing between calls.
 */
#include "engine/render/ContactShadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::string ContactShadow::Repair() {
    std::string problem;
    auto fix = [&](float& v, float lo, float hi, float fallback, const char* name) {
        // A value out of range is replaced, not clamped: strength 1.2 becomes 0.5, not 1.
        if (std::isfinite(v) && v >= lo && v <= hi) return;
        v = fallback;
        problem += std::string(problem.empty() ? "" : "; ") + name + " is out of range, using " +
                   std::to_string(fallback);
    };
    fix(radius, 0.001f, 100.0f, 0.08f, "radius");
    fix(strength, 0.0f, 1.0f, 0.5f, "strength");
    fix(reach, 0.0f, 1000.0f, 1.5f, "reach");
    fix(lift, 0.0f, 100.0f, 0.05f, "lift");
    return problem;
}

bool ContactShadow::DrawnBounds(Vec3& lo, Vec3& hi) const {
    // Inside out at first, so the first corner sets both ends. With no mesh found, lo.x stays
    // above hi.x and the result is false.
    lo = Vec3(std::numeric_limits<float>::max());
    hi = Vec3(-std::numeric_limits<float>::max());
    auto visit = [&](auto& self, const Transform& t) -> void {
        GameObject& go = t.GetGameObject();
        // An inactive object ends the walk for its whole subtree.
        if (!go.ActiveInHierarchy()) return;
        auto* filter = go.GetComponent<MeshFilter>();
        auto* renderer = go.GetComponent<MeshRenderer>();
        if (filter && renderer && renderer->Enabled() && !renderer->GetMaterial().IsTransparent()) {
            if (std::shared_ptr<const Mesh> mesh = filter->GetMesh(); mesh && !mesh->vertices.empty()) {
                const Bounds b = mesh->GetBounds();
                // The bits of i pick the corner: 5 is max x, min y, max z. A rotation can make any
                // corner the outermost.
                for (int i = 0; i < 8; ++i) {
                    const Vec3 corner(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
                    const Vec3 w = t.TransformPoint(corner);
                    lo = glm::min(lo, w);
                    hi = glm::max(hi, w);
                }
            }
        }
        for (const Transform* child : t.Children()) self(self, *child);
    };
    visit(visit, GetTransform());
    return lo.x <= hi.x;
}

}  // namespace engine
