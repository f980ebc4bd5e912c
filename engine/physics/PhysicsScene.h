#pragma once
// Inside engine/physics only: the Bullet world behind Physics and what it keeps per collider and body.
// Other folders see Physics.h, Collider.h and Rigidbody.h, which do not include Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct ColliderEntry;
struct BodyEntry;
class PhysicsScene;

// What a Bullet object stands for (its user pointer).
struct Owner {
    enum Kind : uint8_t { Static, Ghost, Body } kind = Static;
    ColliderEntry* collider = nullptr;  // Static, Ghost
    BodyEntry* body = nullptr;          // Body
    int layer = 0;
    bool moves = false;      // a body, or a trigger riding on one
    bool kinematic = false;  // a kinematic body
};

// A mesh as Bullet's triangle tree, shared by the colliders of one mesh.
struct MeshShape {
    std::shared_ptr<const Mesh> mesh;
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    bool trigger = false;
    bool isMesh = false;
    bool bad = false;  // its shape could not be made: it takes no part
    std::shared_ptr<MeshShape> mesh;
    std::unique_ptr<btCollisionShape> ownShape;  // null when `shape` is a shared mesh tree
    btCollisionShape* shape = nullptr;
    Vec3 scale{1.0f};  // the world scale the shape was made for
    // Standalone (static collider or trigger): its own Bullet object.
    std::unique_ptr<btCollisionObject> object;
    Owner owner;
    // The body it is part of (solid) or rides on (trigger); null when static.
    BodyEntry* body = nullptr;
    btTransform local = btTransform::getIdentity();  // a part's pose in its body
    uint64_t seen = UINT64_MAX;                      // the transform's ChangeCount last synced
    bool checked = false;                            // attachment worked out since the last change
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    PhysicsScene* scene = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies are moved through it
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderEntry*> parts;
    std::vector<ColliderEntry*> riders;  // triggers on it or below it
    Owner owner;
    uint64_t seen = UINT64_MAX;
    bool dirty = true;  // its shape must be assembled again
    bool inWorld = false;
    bool single = false;  // the one part's shape is the body's shape
    bool behind = false;  // kinematic: the last step left it short of where its transform is
};

// A trigger contact between two colliders (`a` the trigger).
struct Contact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> aRef, bRef;
    uint64_t step = 0;  // the last step it was seen touching
};

struct PairHash {
    size_t operator()(const std::pair<const Collider*, const Collider*>& p) const {
        return std::hash<const void*>()(p.first) * 31 ^ std::hash<const void*>()(p.second);
    }
};

class PhysicsScene {
  public:
    PhysicsScene();
    ~PhysicsScene();

    // One fixed step of `dt`. `share` is the part of what code moved since the last step that this step
    // covers: dt over the time from the last step to the end of the frame (1 when they end together).
    void Step(float dt, float share = 1.0f);
    void OnEvent(Component& c, ComponentEvent e);
    void FlushExits();
    // `ignore`: the colliders of this transform and everything under it are passed through.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, const Transform* ignore = nullptr);
    Vec3 Gravity() const;
    void SetGravity(const Vec3& g);

    // Rigidbody's setters.
    void ApplyBody(BodyEntry& b);
    btDiscreteDynamicsWorld& World() { return *world; }

    // For the filter: whether two Bullet objects may touch.
    static bool MayTouch(const Owner& a, const Owner& b);

  private:
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Collider* a;
        Collider* b;
    };

    void ColliderOn(Collider& c);
    void ColliderOff(Collider& c);
    void BodyOn(Rigidbody& rb);
    void BodyOff(Rigidbody& rb);
    void EndContactsOf(const Collider& c);

    void Settle();  // works out attachments and assembles the bodies that changed
    bool MakeShape(ColliderEntry& e, const Vec3& scale);
    BodyEntry* FindBody(const Collider& c) const;
    void Detach(ColliderEntry& e);
    void Attach(ColliderEntry& e, BodyEntry* b);
    void AddStandalone(ColliderEntry& e);
    void RemoveStandalone(ColliderEntry& e);
    void Assemble(BodyEntry& b);
    btTransform PartPose(const ColliderEntry& e, const BodyEntry& b) const;
    void SyncFromTransforms(float share);
    void PlaceStandalone(ColliderEntry& e);
    void WriteBack();
    void FindContacts();
    void Deliver(const Event& ev);
    std::shared_ptr<MeshShape> MeshShapeOf(const std::shared_ptr<const Mesh>& mesh);

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btGhostPairCallback> ghostPairs;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<ColliderEntry*> ghosts;
    std::unordered_map<const Mesh*, std::weak_ptr<MeshShape>> meshShapes;
    std::unordered_map<std::pair<const Collider*, const Collider*>, Contact, PairHash> contacts;
    std::vector<Event> pendingExits;  // of colliders that stopped taking part
    std::vector<Event> events;
    bool unsettled = false;
    bool delivering = false;
    uint64_t steps = 0;
};

}  // namespace engine::physics_detail
