#include "engine/render/ContactShadow.h"

#include <cmath>

namespace engine {

std::string ContactShadow::Repair() {
    std::string problem;
    auto fix = [&](float& v, float lo, float hi, float fallback, const char* name) {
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

}  // namespace engine
