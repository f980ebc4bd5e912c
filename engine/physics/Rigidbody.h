#pragma once
// A body that physics moves: gravity, velocity, collisions with other colliders. Its shape is made of
// the colliders on its object and on the children that have no body of their own. A kinematic body is
// moved by code (set its transform) and pushes dynamic bodies out of its way; a dynamic body's
// transform follows the simulation, and setting it by code moves the body there. A body frozen on every
// axis (FreezeAll) can only be moved by code, and moves and pushes like a kinematic one.
//
//   {"type": "Rigidbody", "mass": 1, "useGravity": true, "isKinematic": false, "drag": 0,
//    "angularDrag": 0.05, "freezePositionY": true, "freezeRotationX": true, ...}
//
// Freezes are per world axis. Change a live body through the setters (SetVelocity, SetConstraints,
// ...): the fields are what it starts with. A mass that is not above 0 is one error line naming the
// object, which then goes on without the body (its colliders are static).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace physics_detail {
struct BodyEntry;
class PhysicsScene;
}  // namespace physics_detail

// Bit values of the freezes (Constraints/SetConstraints).
enum RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
  public:
    // Fields, as level files write them.
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};  // radians per second
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& v);
    uint32_t Constraints() const;
    // Frozen axes stop at once (their velocity becomes 0).
    void SetConstraints(uint32_t freezes);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    float Mass() const { return mass; }
    void SetMass(float value);
    // A body at rest is put to sleep by the simulation until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();

  private:
    friend class physics_detail::PhysicsScene;
    void Apply();  // pushes the fields to the simulation
    physics_detail::BodyEntry* entry = nullptr;
    bool reported = false;
};

}  // namespace engine
