#pragma once
// The shapes physics knows, each a component on the object it shapes. Sizes are in the object's own
// units: the world scale of its transform scales them. A collider that is a trigger has no contact
// response; the components of the objects on both sides of a trigger contact hear OnTriggerEnter,
// OnTriggerStay (every fixed step while they touch) and OnTriggerExit with the collider on the other
// side. A collider belongs to the nearest Rigidbody on its object or above it; without one it is
// static (it moves only when code moves its transform).
//
//   {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": false}
//   {"type": "SphereCollider", "radius": 0.5}
//   {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1}
//   {"type": "MeshCollider"}        the object's own mesh (its MeshFilter); static or kinematic only
//
// Shape fields are read when the collider starts taking part (enable it again to change them). Bad
// sizes, or a mesh collider without a mesh, are one error line naming the object; the object goes on
// without that collider.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
class PhysicsScene;
}  // namespace physics_detail

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0.0f};  // MeshCollider has none: its mesh is placed by the object

    // The body it moves with (its own object's or a parent's); null when static or not taking part.
    Rigidbody* AttachedRigidbody() const;

  private:
    friend class physics_detail::PhysicsScene;
    physics_detail::ColliderEntry* entry = nullptr;
    bool reported = false;  // its bad content has had its error line
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, the half spheres included
    int direction = 1;    // the axis of its length: 0 X, 1 Y, 2 Z
};

class MeshCollider : public Collider {};

}  // namespace engine
