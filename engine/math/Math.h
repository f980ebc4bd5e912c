#pragma once
// Vector, rotation and colour types of the runtime (glm), and the Euler-angle convention.
// Euler angles are degrees applied Z first, then X, then Y: q = qY * qX * qZ.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

constexpr float DEG2RAD = 0.017453292f;
constexpr float RAD2DEG = 57.29578f;

// The rotation of the Euler angles (degrees) in the Z-X-Y order.
Quat EulerToQuat(const Vec3& degrees);
// Euler angles (degrees, each in [0, 360)) of a rotation, in the Z-X-Y order.
Vec3 QuatToEuler(const Quat& q);

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace engine
