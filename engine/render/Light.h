#pragma once
// A light of the room. Directional light shines along its transform's +Z (Transform::Forward());
// ambient light lights every surface evenly. A surface's light is the sum of the ambient lights and of
// each directional light's colour × intensity × max(0, dot(normal, -direction)).
//
//   {"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.9, 1], "intensity": 1}
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional, Ambient };

class Light : public Component {
  public:
    LightType lightType = LightType::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;

    // The direction the light travels in (world, unit length).
    Vec3 Direction() const { return GetTransform().Forward(); }
};

// Written as "directional" or "ambient".
template <>
struct FieldCodec<LightType> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, LightType& out, FieldContext& ctx) {
        if (j == "directional") {
            out = LightType::Directional;
        } else if (j == "ambient") {
            out = LightType::Ambient;
        } else {
            ctx.error = "expected \"directional\" or \"ambient\"";
            return false;
        }
        return true;
    }
};

}  // namespace engine
