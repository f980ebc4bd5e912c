/*
 * Finds a collider's body through the entry the physics scene keeps for it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsScene.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return entry && entry->body ? entry->body->rb : nullptr;
}

}  // namespace engine
