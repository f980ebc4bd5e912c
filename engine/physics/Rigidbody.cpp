/*
 * Bridges a component's plain fields and its Bullet body. Velocity calls talk straight to the body
 * while it is in the world and fall back to the fields otherwise. The other setters store their
 * field first and then go through Apply, which hands the whole entry to the scene.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace {
// Null unless the body exists and is in the world, so callers need only one test.
btRigidBody* Live(physics_detail::BodyEntry* e) {
    return e && e->body && e->inWorld ? e->body.get() : nullptr;
}
}  // namespace

Vec3 Rigidbody::Velocity() const {
    if (btRigidBody* b = Live(entry)) {
        const btVector3& v = b->getLinearVelocity();
        return Vec3(v.x(), v.y(), v.z());
    }
    return velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity = v;
    if (btRigidBody* b = Live(entry)) {
        // Bullet stores a velocity as given, so the per-axis factor is applied here: with factor
        // (1, 0, 1), (3, 5, 0) becomes (3, 0, 0), while the field keeps (3, 5, 0).
        b->setLinearVelocity(btVector3(v.x, v.y, v.z) * b->getLinearFactor());
        // A sleeping body is not integrated, so without this the new velocity would not move it.
        b->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = Live(entry)) {
        const btVector3& v = b->getAngularVelocity();
        return Vec3(v.x(), v.y(), v.z());
    }
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    angularVelocity = v;
    if (btRigidBody* b = Live(entry)) {
        b->setAngularVelocity(btVector3(v.x, v.y, v.z) * b->getAngularFactor());
        b->activate(true);
    }
}

uint32_t Rigidbody::Constraints() const {
    uint32_t c = 0;
    if (freezePositionX) c |= FreezePositionX;
    if (freezePositionY) c |= FreezePositionY;
    if (freezePositionZ) c |= FreezePositionZ;
    if (freezeRotationX) c |= FreezeRotationX;
    if (freezeRotationY) c |= FreezeRotationY;
    if (freezeRotationZ) c |= FreezeRotationZ;
    return c;
}

void Rigidbody::SetConstraints(uint32_t c) {
    // Any nonzero masked bit becomes true: 20 (4 + 16) freezes position Y and rotation X and
    // clears the other four.
    freezePositionX = c & FreezePositionX;
    freezePositionY = c & FreezePositionY;
    freezePositionZ = c & FreezePositionZ;
    freezeRotationX = c & FreezeRotationX;
    freezeRotationY = c & FreezeRotationY;
    freezeRotationZ = c & FreezeRotationZ;
    Apply();
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    Apply();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    Apply();
}

void Rigidbody::SetMass(float value) {
    // Written as a negation so that NaN is refused too.
    if (!(value > 0)) return;  // a body keeps a mass above 0
    mass = value;
    Apply();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(entry);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(entry)) b->activate(true);
}

void Rigidbody::Apply() {
    // Unlike Live, this does not ask for inWorld, so a body outside the world is updated too.
    if (entry && entry->body && entry->scene) entry->scene->ApplyBody(*entry);
}

}  // namespace engine
