/*
 * Mirrors the engine's colliders and rigid bodies in a Bullet world and carries poses, velocities
 * and trigger contacts between the two. Component events only add or drop entries and mark the
 * scene unsettled; Settle later makes the shapes, finds each collider's body and assembles the
 * bodies. A collider ends up as a part of a body's shape, as a static object, or as a ghost object
 * when it is a trigger. A step settles, takes in moved transforms, simulates, writes poses back,
 * looks for trigger contacts and then calls the components. Change counts remembered on both sides
 * keep the scene from taking its own writes for moves made by code.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine::physics_detail {
namespace {

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 Gl(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The order differs between the two libraries: glm's constructor takes w first, Bullet's takes it
// last.
Quat Gl(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(Bt(q), Bt(p));
}

// Compares axis by axis with a tolerance of 1e-5, so rounding in a computed scale does not cause a
// shape to be rebuilt.
bool Differs(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) > 1e-5f || std::fabs(a.y - b.y) > 1e-5f || std::fabs(a.z - b.z) > 1e-5f;
}

std::string Vec3Text(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

// Pairs pass Bullet's group test, then ours: layers that collide, something that moves, a trigger and
// a collider of different bodies.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. A body without parts is filed with group 0 and mask
        // 0, so it fails here with any partner.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return !a || !b || PhysicsScene::MayTouch(*a, *b);
    }
};

// Pairs with a trigger get no contact points from the simulation: triggers are confirmed with a pair
// test of their own after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The flags of both are joined, so one trigger in the pair is enough to skip it.
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Whether the trigger `self` touches the other object now, and which of its shapes.
struct PairTest : btCollisionWorld::ContactResultCallback {
    // Set by the caller before each test: it tells which of the two sides in a result is the other
    // one.
    const btCollisionObject* self = nullptr;
    bool touched = false;
    std::vector<const btCollisionShape*> shapes;  // of the other side, child to parent
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; a distance above 0 is a gap,
        // not a touch.
        if (cp.getDistance() > 0) return 0;
        touched = true;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        // For a compound body the wrapper names the child shape and its parent the compound.
        // Keeping the whole chain lets FindContacts match a part by its shape's address.
        for (const btCollisionObjectWrapper* w = other; w; w = w->m_parent)
            shapes.push_back(w->getCollisionShape());
        return 0;
    }
};

// The nearest hit of a ray on a collider (never a trigger) of the mask, with the triangle it hit.
struct RayTest : btCollisionWorld::ClosestRayResultCallback {
    RayTest(const btVector3& from, const btVector3& to, uint32_t m, const Transform* skip = nullptr)
        : ClosestRayResultCallback(from, to), mask(m), ignore(skip) {
        // Bullet's default ray against a convex shape (subsimplex cast) stops up to about 1 cm short of a
        // box's face; the GJK cast hits the face itself.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    uint32_t mask;
    const Transform* ignore;
    int triangle = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o =
            static_cast<Owner*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        // Runs before the shape is tested, so what is refused here cannot hide a collider behind
        // it.
        if (!o || o->kind == Owner::Ghost) return false;
        if (o->kind == Owner::Body && o->body->parts.empty()) return false;
        if (ignore) {
            // A body's parts all lie under its own object, so that object stands for all of them.
            const Transform& t = o->kind == Owner::Body ? o->body->rb->GetTransform() : o->collider->collider->GetTransform();
            if (&t == ignore || t.IsChildOf(*ignore)) return false;
        }
        // One bit for each layer: with the mask ~(1 << 2), layer 2 gives 0 and is passed by, layer
        // 3 gives 1.
        return ((mask >> o->layer) & 1u) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Shapes without triangles may come without shape info, hence -1. The base class keeps the
        // nearest hit so far and Bullet reports only nearer ones after it, so the last triangle
        // stored belongs to the final hit.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// A contact's key: the same for both orders of its colliders.
std::pair<const Collider*, const Collider*> Key(const Collider* a, const Collider* b) {
    // Ordered by address, so a contact found from either side lands on the same map entry.
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

const char* TypeOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return "BoxCollider";
    if (dynamic_cast<const SphereCollider*>(&c)) return "SphereCollider";
    if (dynamic_cast<const CapsuleCollider*>(&c)) return "CapsuleCollider";
    return "MeshCollider";
}

}  // namespace

PhysicsScene::PhysicsScene()
    : config(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get())),
      ghostPairs(std::make_unique<btGhostPairCallback>()),
      filter(std::make_unique<PairFilter>()) {
    world->setGravity(btVector3(0, -9.81f, 0));
    // Without this callback Bullet does not fill the ghost objects' overlap lists, and
    // FindContacts would have nothing to go through.
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher->setNearCallback(&NearCallback);
}

// The components may outlive the scene, so their entry pointers are cleared. Detach also takes a
// body out of the world when it takes away a part, which leaves just the bodies without parts for
// the second loop.
PhysicsScene::~PhysicsScene() {
    for (auto& e : colliders) {
        Detach(*e);
        e->collider->entry = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->rb->entry = nullptr;
    }
    colliders.clear();
    bodies.clear();
    // The world holds plain pointers to the dispatcher, broadphase, solver and configuration, so
    // it goes before them.
    world.reset();
}

// Decides whether a pair is worth following at all. The owners must be filled in before their
// objects enter the world, because the broadphase asks while it adds them.
bool PhysicsScene::MayTouch(const Owner& a, const Owner& b) {
    if (!TagsAndLayers::LayersCollide(a.layer, b.layer)) return false;
    // A trigger without a body does not count as moving: it meets bodies and triggers that ride on
    // bodies, but not static colliders or another trigger that stands still.
    if (!a.moves && !b.moves) return false;
    if (a.body && a.body == b.body) return false;  // a trigger on a body never meets that body
    // Kinematic bodies are placed by code and are not pushed, so two of them have nothing to
    // solve; the same holds for one against a static collider. Triggers are of kind Ghost and pass
    // both tests.
    if (a.kind == Owner::Body && b.kind == Owner::Body && a.kinematic && b.kinematic) return false;
    if ((a.kinematic && b.kind == Owner::Static) || (b.kinematic && a.kind == Owner::Static)) return false;
    return true;
}

// ---------------------------------------------------------------- notifications

void PhysicsScene::OnEvent(Component& c, ComponentEvent e) {
    // Other events change nothing here. A removal is treated like a disable, and one that follows
    // a disable finds no entry and returns.
    const bool on = e == ComponentEvent::Enabled;
    const bool off = e == ComponentEvent::Disabled || e == ComponentEvent::Removed;
    if (!on && !off) return;
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        on ? ColliderOn(*col) : ColliderOff(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        on ? BodyOn(*rb) : BodyOff(*rb);
    }
}

// Makes just the entry. Shape and body wait for Settle, when the component's fields and the
// objects above it have their values.
void PhysicsScene::ColliderOn(Collider& c) {
    if (c.entry) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->owner.collider = e.get();
    c.entry = e.get();
    colliders.push_back(std::move(e));
    unsettled = true;
}

// Undoes ColliderOn and whatever Settle added. Its contacts end now, but their exit calls are
// queued, so no game code runs in the middle of this change.
void PhysicsScene::ColliderOff(Collider& c) {
    ColliderEntry* e = c.entry;
    if (!e) return;
    EndContactsOf(c);
    Detach(*e);
    c.entry = nullptr;
    // Frees the entry. It must come after Detach, which removes the pointers to it from the ghost
    // list and from its body.
    std::erase_if(colliders, [e](const std::unique_ptr<ColliderEntry>& p) { return p.get() == e; });
    unsettled = true;
}

// Adds the entry alone; Assemble makes the Bullet body. Colliders that now have a nearer body are
// moved over by Settle, which compares the body found with the one stored.
void PhysicsScene::BodyOn(Rigidbody& rb) {
    if (rb.entry) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    b->scene = this;
    b->owner.kind = Owner::Body;
    b->owner.body = b.get();
    // Kinematic bodies count as moving too, so triggers notice them.
    b->owner.moves = true;
    rb.entry = b.get();
    bodies.push_back(std::move(b));
    unsettled = true;
}

// Hands the colliders back before the entry is freed, for they point to it. The next Settle
// attaches them to a body further up or makes them stand alone.
void PhysicsScene::BodyOff(Rigidbody& rb) {
    BodyEntry* b = rb.entry;
    if (!b) return;
    if (b->body) {
        // The speeds go back to the component, so a body enabled again starts with them: Assemble
        // reads the same fields.
        rb.velocity = Gl(b->body->getLinearVelocity());
        rb.angularVelocity = Gl(b->body->getAngularVelocity());
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    // Parts have no object of their own in the world, so clearing their pointers is enough. They
    // keep their shapes for the next Attach.
    for (ColliderEntry* p : b->parts) {
        p->body = nullptr;
        p->owner.body = nullptr;
        p->checked = false;
    }
    // A riding trigger has a ghost object whose owner says that it moves with this body. It is
    // removed here and made anew with the right owner when it is attached again.
    for (ColliderEntry* r : b->riders) {
        RemoveStandalone(*r);
        r->body = nullptr;
        r->owner.body = nullptr;
        r->checked = false;
    }
    rb.entry = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
    unsettled = true;
}

// Moves the collider's contacts to the exit queue, in the order a and b were first stored. The
// queue holds plain pointers, so FlushExits must run while both colliders can still be read.
void PhysicsScene::EndContactsOf(const Collider& c) {
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.a == &c || it->second.b == &c) {
            pendingExits.push_back({Phase::Exit, it->second.a, it->second.b});
            it = contacts.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- structure

BodyEntry* PhysicsScene::FindBody(const Collider& c) const {
    // Starts at the collider's own object and climbs. A Rigidbody without an entry, being disabled
    // or refused for its mass, is passed over, and the search goes on above it.
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->entry) return rb->entry;
    return nullptr;
}

// Builds the shape from the component's fields with the scale worked into it, because a Bullet
// pose carries no scale. The entry must be out of the world and off its body here, as the old
// shape is freed.
bool PhysicsScene::MakeShape(ColliderEntry& e, const Vec3& scale) {
    Collider& c = *e.collider;
    // The flag on the component limits it to one error line, also when it is turned off and on
    // again. The flag on the entry makes Settle skip it, and a new entry gets a new try.
    auto bad = [&](const std::string& what) {
        if (!c.reported) {
            c.reported = true;
            Log::Error(std::string(TypeOf(c)) + " on " + c.GetGameObject().Name() + ": " + what +
                       ": the object goes on without it");
        }
        e.bad = true;
        return false;
    };
    // Extents and radii need positive factors, so a mirrored object gets the same box, sphere or
    // capsule. Meshes use the signed scale further down.
    const Vec3 s = glm::abs(scale);
    const auto finite = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!finite(c.center)) return bad("center " + Vec3Text(c.center) + " is not a position");
    e.ownShape.reset();
    e.mesh.reset();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Written as a negated "above 0" so that NaN, for which each comparison is false, is
        // refused as well.
        if (!(box->size.x > 0 && box->size.y > 0 && box->size.z > 0) || !finite(box->size))
            return bad("size " + Vec3Text(box->size) + " must be above 0 on every axis");
        // Bullet wants half extents: size 2 at scale 3 gives 3. The lower limit keeps an axis
        // scaled to 0 from making a flat box.
        const Vec3 half = glm::max(box->size * 0.5f * s, Vec3(1e-4f));
        auto shape = std::make_unique<btBoxShape>(Bt(half));
        // The margin shrinks with thin boxes: a smallest half extent of 0.1 gives 0.02, while 1
        // stays at 0.04. Bullet counts the margin inside the box, so its outer size does not
        // change.
        shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        e.ownShape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        if (!(sphere->radius > 0) || !std::isfinite(sphere->radius))
            return bad("radius " + std::to_string(sphere->radius) + " must be above 0");
        // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        e.ownShape =
            std::make_unique<btSphereShape>(std::max(1e-4f, sphere->radius * std::max({s.x, s.y, s.z})));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        if (!(cap->radius > 0) || !std::isfinite(cap->radius) || !(cap->height >= 0) ||
            !std::isfinite(cap->height))
            return bad("radius " + std::to_string(cap->radius) + " and height " +
                       std::to_string(cap->height) + " must be above 0");
        if (cap->direction < 0 || cap->direction > 2)
            return bad("direction " + std::to_string(cap->direction) + " must be 0 (X), 1 (Y) or 2 (Z)");
        // Length follows the chosen axis, thickness the larger of the other two. Bullet's height
        // leaves out the half spheres: radius 0.5 and height 2 along Y at scale (1, 2, 1) give r
        // 0.5 and h 4 - 1 = 3. A height below two radii gives h 0, which is a sphere.
        const int axis = cap->direction;
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::max(1e-4f, cap->radius * across);
        const float h = std::max(0.0f, cap->height * along - 2 * r);
        if (axis == 0) e.ownShape = std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 1) e.ownShape = std::make_unique<btCapsuleShape>(r, h);
        if (axis == 2) e.ownShape = std::make_unique<btCapsuleShapeZ>(r, h);
    } else {
        auto* filter = c.GetGameObject().GetComponent<MeshFilter>();
        std::shared_ptr<const Mesh> mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh || mesh->TriangleCount() == 0) return bad("no mesh (it needs a MeshFilter with triangles)");
        // The tree over the triangles is shared by colliders with the same mesh. Only a scaled
        // collider needs a wrapper of its own, and that wrapper refers to the shared shape, so the
        // entry holds both.
        e.mesh = MeshShapeOf(mesh);
        if (Differs(scale, Vec3(1.0f)))
            e.ownShape = std::make_unique<btScaledBvhTriangleMeshShape>(e.mesh->bvh.get(), Bt(scale));
    }
    e.shape = e.ownShape ? e.ownShape.get() : e.mesh->bvh.get();
    e.scale = scale;
    return true;
}

// Returns the shape that living colliders of this mesh already share, or builds it. The map holds
// weak pointers, so a shape goes with its last collider. The shape keeps its mesh alive, so the
// address used as key cannot pass to another mesh while the shape lives.
std::shared_ptr<MeshShape> PhysicsScene::MeshShapeOf(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshShapes[mesh.get()];
    if (auto shared = slot.lock()) return shared;
    auto m = std::make_shared<MeshShape>();
    m->mesh = mesh;
    const auto& v = mesh->vertices;
    const auto& t = mesh->triangles;
    // The triangle index Bullet reports is the order of addTriangle: the mesh's own triangle order.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        m->triangles.addTriangle(Bt(v[t[i]]), Bt(v[t[i + 1]]), Bt(v[t[i + 2]]));
    // Bullet reads the triangles through this pointer for as long as the shape exists, which is
    // why they are stored beside it.
    m->bvh = std::make_unique<btBvhTriangleMeshShape>(&m->triangles, true);
    m->bvh->setMargin(0.01f);
    slot = m;
    // Runs after the new shape is in its slot; before that, the slot would count as expired and be
    // erased under the reference.
    std::erase_if(meshShapes, [](const auto& kv) { return kv.second.expired(); });
    return m;
}

// Gives a collider its own object in the world: a ghost for a trigger, with or without a body, and
// a static object for a solid collider without one. The shape must have been made before.
void PhysicsScene::AddStandalone(ColliderEntry& e) {
    if (e.trigger) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object = std::move(ghost);
        e.owner.kind = Owner::Ghost;
        ghosts.push_back(&e);
    } else {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        e.owner.kind = Owner::Static;
    }
    e.object->setCollisionShape(e.shape);
    e.object->setUserPointer(&e.owner);
    e.owner.layer = e.collider->GetGameObject().Layer();
    // Only a trigger that rides on a body moves by itself in MayTouch's sense; a static collider
    // does not, even when code moves its transform.
    e.owner.moves = e.trigger && e.body;
    e.owner.body = e.body;
    // Owner and pose are complete before the object is added, because adding it already looks for
    // pairs and asks the filter. The group and mask let everything through; layers are sorted out
    // in MayTouch.
    PlaceStandalone(e);
    world->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Does nothing for a part, which has no object. The object leaves the world before it is freed, as
// the world keeps a plain pointer to it.
void PhysicsScene::RemoveStandalone(ColliderEntry& e) {
    if (!e.object) return;
    world->removeCollisionObject(e.object.get());
    e.object.reset();
    std::erase(ghosts, &e);
}

// Sets the pose and notes the change count it was read at, so the next sync skips it unless the
// transform changed. The caller updates the broadphase box if the object is already in the world.
void PhysicsScene::PlaceStandalone(ColliderEntry& e) {
    const Transform& t = e.collider->GetTransform();
    const Vec3 p = e.isMesh ? t.Position() : t.TransformPoint(e.collider->center);
    e.object->setWorldTransform(Pose(p, t.Rotation()));
    e.seen = t.ChangeCount();
}

// Takes a collider out of the world and off its body but keeps its shape, so Attach can follow
// directly. An entry that was not attached passes through unchanged apart from its flags.
void PhysicsScene::Detach(ColliderEntry& e) {
    RemoveStandalone(e);
    if (BodyEntry* b = e.body) {
        if (e.trigger) {
            std::erase(b->riders, &e);
        } else {
            std::erase(b->parts, &e);
            // Out of the world until it is assembled again: its shape may name the part's.
            if (b->inWorld) world->removeRigidBody(b->body.get());
            b->inWorld = false;
            // The old compound still lists the part's shape, which may soon be freed, so the body
            // is given the empty shape until Assemble builds a new one.
            if (b->body) b->body->setCollisionShape(&b->empty);
            b->dirty = true;
            unsettled = true;
        }
    }
    e.body = nullptr;
    e.owner.body = nullptr;
    e.checked = false;
}

// Expects a detached entry with a finished shape. Triggers and colliders without a body enter the
// world now; a solid part just joins the body's list and waits for Assemble.
void PhysicsScene::Attach(ColliderEntry& e, BodyEntry* b) {
    e.body = b;
    e.owner.body = b;
    e.checked = true;
    if (e.trigger || !b) {
        AddStandalone(e);
        if (b) b->riders.push_back(&e);
        return;
    }
    b->parts.push_back(&e);
    e.seen = e.collider->GetTransform().ChangeCount();
    // The body's present shape lacks the new part, so it stays out of the world until it is put
    // together again.
    if (b->inWorld) world->removeRigidBody(b->body.get());
    b->inWorld = false;
    b->dirty = true;
}

// Gives the part's pose in the body's frame. For a unit quaternion the conjugate is the inverse: a
// part 2 units along world X from a body turned 90 degrees about Y lies at (0, 0, 2).
btTransform PhysicsScene::PartPose(const ColliderEntry& e, const BodyEntry& b) const {
    const Transform& bt = b.rb->GetTransform();
    const Transform& pt = e.collider->GetTransform();
    const Vec3 c = e.isMesh ? pt.Position() : pt.TransformPoint(e.collider->center);
    const Quat inv = glm::conjugate(bt.Rotation());
    return Pose(inv * (c - bt.Position()), inv * pt.Rotation());
}

// Brings the world in line with the entries, called by Step, by Raycast and after shapes are
// remade. Bodies are checked first, colliders are then assigned, and bodies that changed are
// assembled last, so gaining several parts costs one rebuild.
void PhysicsScene::Settle() {
    if (!unsettled) return;
    // Cleared before the work, as detaching a part below sets it again; the next call then makes
    // one more pass, which finds those colliders in place.
    unsettled = false;
    // The fields are read here, not when the component is told on: code sets them after AddComponent.
    for (size_t i = 0; i < bodies.size();) {
        Rigidbody& rb = *bodies[i]->rb;
        // The mass is checked until the Bullet body exists. Written this way the test refuses NaN
        // and infinity along with 0 and below.
        if (bodies[i]->body || (rb.mass > 0 && std::isfinite(rb.mass))) {
            ++i;
            continue;
        }
        if (!rb.reported) {
            rb.reported = true;
            Log::Error("Rigidbody on " + rb.GetGameObject().Name() + ": mass " + std::to_string(rb.mass) +
                       " must be above 0: the object goes on without its body");
        }
        // Without an entry FindBody no longer sees this body, so the loop below gives its
        // colliders to a body further up or leaves them static.
        rb.entry = nullptr;
        bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto& ep : colliders) {
        ColliderEntry& e = *ep;
        if (e.bad) continue;
        if (!e.shape) {
            // Read once, together with the first shape. A later change of these fields counts only
            // after the collider is turned off and on, which makes a new entry.
            e.trigger = e.collider->isTrigger;
            e.isMesh = dynamic_cast<MeshCollider*>(e.collider) != nullptr;
            if (!MakeShape(e, e.collider->GetTransform().LossyScale())) continue;
        }
        BodyEntry* target = FindBody(*e.collider);
        // Bullet's triangle mesh shape has no inertia to be simulated with, so it cannot be part
        // of a body that forces move. As a trigger it is a ghost object and may ride on any body.
        if (e.isMesh && !e.trigger && target && !target->rb->isKinematic) {
            Collider& c = *e.collider;
            if (!c.reported) {
                c.reported = true;
                Log::Error(
                    "MeshCollider on " + c.GetGameObject().Name() +
                    ": a mesh collider moves only with a kinematic body: the object goes on without it");
            }
            Detach(e);
            e.bad = true;
            continue;
        }
        // A null body alone cannot tell a static collider that is in place from one not yet
        // attached; the checked flag does.
        if (e.checked && target == e.body) continue;
        Detach(e);
        Attach(e, target);
    }
    for (auto& b : bodies)
        if (b->dirty) Assemble(*b);
}

// Makes the Bullet body the first time, gives it a shape from its present parts, applies the
// component's settings and adds it to the world. Called again when parts have come or gone, it
// keeps the body with its pose and speeds and replaces just the shape.
void PhysicsScene::Assemble(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = rb.GetTransform();
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    if (!b.body) {
        b.motion = std::make_unique<btDefaultMotionState>(Pose(t.Position(), t.Rotation()));
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, &b.empty);
        b.body = std::make_unique<btRigidBody>(info);
        // There is no motion state in the construction info, so the pose is set by hand. The
        // interpolation pose must match it: Bullet works out a kinematic body's speed from the
        // difference, and would see a jump from the origin.
        b.body->setWorldTransform(Pose(t.Position(), t.Rotation()));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->setUserPointer(&b.owner);
        b.body->setLinearVelocity(Bt(rb.velocity));
        b.body->setAngularVelocity(Bt(rb.angularVelocity));
        b.seen = t.ChangeCount();
    }
    b.body->setCollisionShape(&b.empty);
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    b.single = false;
    // One part on the body's own object without an offset sits exactly at the body's pose, so its
    // shape is used directly. Raycast and SyncFromTransforms read this flag to know that there is
    // no compound.
    if (b.parts.size() == 1 && &b.parts[0]->collider->GetGameObject() == &rb.GetGameObject() &&
        (b.parts[0]->isMesh || b.parts[0]->collider->center == Vec3(0.0f))) {
        b.single = true;
        b.parts[0]->local.setIdentity();
        b.body->setCollisionShape(b.parts[0]->shape);
    } else if (!b.parts.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        // Children are added in the order of the parts, so a part's index is also its child index.
        // SyncFromTransforms relies on that when it moves one.
        for (ColliderEntry* p : b.parts) {
            p->local = PartPose(*p, b);
            b.compound->addChildShape(p->local, p->shape);
        }
        b.body->setCollisionShape(b.compound.get());
    }
    old.reset();
    b.owner.layer = rb.GetGameObject().Layer();
    // Comes after the shape, from which the inertia is worked out, and before the body is added,
    // since the world files it by its kinematic flag.
    ApplyBody(b);
    const bool solid = !b.parts.empty();
    // Without parts the body still falls and moves, but with group 0 and mask 0 it meets nothing.
    world->addRigidBody(b.body.get(), solid ? btBroadphaseProxy::DefaultFilter : 0,
                        solid ? btBroadphaseProxy::AllFilter : 0);
    b.inWorld = true;
    b.dirty = false;
}

// Carries the component's settings over to the Bullet body, which must exist. It works on a body
// in the world or out of it, and wakes it, so that a change of settings takes effect on a sleeping
// one.
void PhysicsScene::ApplyBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // A body frozen on every axis moves only where code puts it: the simulation takes it as kinematic,
    // so the solver sees the speed it is moved at and it pushes what it meets. As a dynamic body the
    // solver would see it standing still, and it would shove only by undoing the overlap it made.
    const bool kinematic = rb.isKinematic || (rb.Constraints() & FreezeAll) == FreezeAll;
    // The world files dynamic and kinematic bodies apart: a body that changes kind is filed again.
    const bool refile = b.inWorld && kinematic != b.owner.kinematic;
    // Taken out before the kind changes and added again at the end, when the flags are final.
    // Adding it also has the filter judge its pairs again with the new kind.
    if (refile) world->removeRigidBody(&body);
    b.owner.kinematic = kinematic;
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet does not read the motion state of a sleeping body, so a kinematic one that fell
        // asleep would stop following its transform.
        body.setActivationState(DISABLE_DEACTIVATION);
        // Attaching a motion state makes Bullet copy its pose into the body, so it gets the
        // present pose first; an old one would throw the body back.
        b.motion->setWorldTransform(body.getWorldTransform());
        body.setMotionState(b.motion.get());
    } else {
        btVector3 inertia(0, 0, 0);
        // The empty shape has no inertia to work out. It stays 0, which Bullet takes as a body
        // that torque cannot turn.
        if (body.getCollisionShape() != &b.empty)
            body.getCollisionShape()->calculateLocalInertia(rb.mass, inertia);
        // Dynamic bodies have no motion state: WriteBack reads their pose from the body itself.
        body.setMotionState(nullptr);
        body.setMassProps(rb.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The ordinary setter does not leave the state that forbids sleep, so a body that was
        // kinematic has to be forced out of it.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    // No gyroscopic term: it would turn a body about an axis its freezes hold still.
    body.setFlags(body.getFlags() &
                  ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                    BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT));
    // Must follow the mass, because Bullet stores gravity as a force, the acceleration times the
    // mass of that moment.
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world->getGravity());
    } else {
        // The flag is needed along with the zero: without it Bullet puts the world's gravity back
        // when the body is added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Drag d slows a body by the factor e^-d a second; Bullet's damping c by (1 - c) a second.
    body.setDamping(1 - std::exp(-std::max(0.0f, rb.drag)), 1 - std::exp(-std::max(0.0f, rb.angularDrag)));
    // A frozen axis has factor 0, which stops forces and impulses from acting along it. Speed
    // already there is cleared below: with Y frozen, (3, 2, 0) becomes (3, 0, 0).
    const btVector3 lin(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1);
    const btVector3 ang(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    body.activate(true);
    if (refile) {
        const bool solid = !b.parts.empty();
        world->addRigidBody(&body, solid ? btBroadphaseProxy::DefaultFilter : 0,
                            solid ? btBroadphaseProxy::AllFilter : 0);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsScene::SyncFromTransforms(float share) {
    std::vector<ColliderEntry*> reshape;
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (!b.inWorld) continue;
        const Transform& t = b.rb->GetTransform();
        if (const int layer = b.rb->GetGameObject().Layer(); layer != b.owner.layer) {
            // Pairs are filtered when they begin: a new layer files the body again.
            b.owner.layer = layer;
            world->removeRigidBody(b.body.get());
            const bool solid = !b.parts.empty();
            world->addRigidBody(b.body.get(), solid ? btBroadphaseProxy::DefaultFilter : 0,
                                solid ? btBroadphaseProxy::AllFilter : 0);
        }
        // WriteBack notes the count after its own writes, so a difference means code moved the
        // object. A body left behind by a partial share goes on although its transform has not
        // changed again.
        if (t.ChangeCount() != b.seen || b.behind) {
            b.seen = t.ChangeCount();
            btTransform pose = Pose(t.Position(), t.Rotation());
            if (b.owner.kinematic) {
                // Code moved it over the whole time since the last step, which may be more or less than
                // one step (frames and steps do not line up): this step takes it its share of the way,
                // so the solver sees the speed it was really moved at, and the rest is for the next step.
                if (share < 1.0f) {
                    const btTransform& at = b.body->getWorldTransform();
                    const btTransform target = pose;
                    // A move of 0.4 at share 0.5 puts the body at 0.2 and leaves 0.2; the next
                    // step takes its own share of what is left, or the whole of it at share 1.
                    pose.setOrigin(at.getOrigin().lerp(target.getOrigin(), share));
                    pose.setRotation(at.getRotation().slerp(target.getRotation(), share));
                    // Differences too small to matter end the chase, which would otherwise go on
                    // by ever smaller amounts while the share stays below 1.
                    b.behind = (target.getOrigin() - pose.getOrigin()).length2() > 1e-12f ||
                               target.getRotation().angleShortestPath(pose.getRotation()) > 1e-6f;
                } else {
                    b.behind = false;
                }
                b.motion->setWorldTransform(pose);  // read by the step, which works out its velocity
                // The interpolation pose is left alone here: it still holds the previous pose,
                // from which the step gets the speed.
                b.body->setWorldTransform(pose);
            } else {
                // A dynamic body set by code is a jump, not a movement. Both poses change
                // together, its speed stays as it was, and it is woken in case nothing supports it
                // in the new place.
                b.body->setWorldTransform(pose);
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            world->updateSingleAabb(b.body.get());
        }
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderEntry& p = *b.parts[i];
            const Transform& pt = p.collider->GetTransform();
            if (pt.ChangeCount() == p.seen) continue;
            p.seen = pt.ChangeCount();
            if (Differs(pt.LossyScale(), p.scale)) {
                reshape.push_back(&p);
            } else if (!b.single) {
                // A part that only moved along with its body usually has the same local pose, and
                // then the compound is left as it is.
                const btTransform local = PartPose(p, b);
                if (!(local == p.local)) {
                    p.local = local;
                    b.compound->updateChildTransform(static_cast<int>(i), local);
                }
            }
        }
    }
    for (auto& ep : colliders) {
        ColliderEntry& e = *ep;
        if (!e.object) continue;
        const Transform& t = e.collider->GetTransform();
        if (const int layer = e.collider->GetGameObject().Layer(); layer != e.owner.layer) {
            e.owner.layer = layer;
            world->removeCollisionObject(e.object.get());
            world->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        }
        if (t.ChangeCount() == e.seen) continue;
        if (Differs(t.LossyScale(), e.scale)) {
            // Only listed here: rebuilding now would change the part lists and the world while
            // they are gone through. An entry is either a part or has an object, so it is not
            // listed twice.
            reshape.push_back(&e);
            continue;
        }
        PlaceStandalone(e);
        world->updateSingleAabb(e.object.get());
    }
    for (ColliderEntry* e : reshape) {
        // Saved first, because Detach clears it. If the new shape is refused, the collider stays
        // out and its body is assembled without it.
        BodyEntry* b = e->body;
        Detach(*e);
        if (MakeShape(*e, e->collider->GetTransform().LossyScale())) Attach(*e, b);
        unsettled = true;
    }
    // Bodies that lost or regained a part are out of the world at this point; they have to be back
    // before the simulation runs.
    if (!reshape.empty()) Settle();
}

// Copies simulated poses and speeds to the components. Kinematic bodies are left out, for there
// the transform leads and the body follows.
void PhysicsScene::WriteBack() {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (!b.inWorld || b.owner.kinematic) continue;
        btRigidBody& body = *b.body;
        // A sleeping body has not moved, so writing it would only raise change counts. If the
        // counts differ it is written after all.
        if (!body.isActive() && b.seen == b.rb->GetTransform().ChangeCount()) continue;
        Rigidbody& rb = *b.rb;
        Transform& t = rb.GetTransform();
        const btTransform& w = body.getWorldTransform();
        t.SetPosition(Gl(w.getOrigin()));
        t.SetRotation(Gl(w.getRotation()));
        // Read after both writes, so neither of them looks like a move by code at the next sync.
        b.seen = t.ChangeCount();
        rb.velocity = Gl(body.getLinearVelocity());
        rb.angularVelocity = Gl(body.getAngularVelocity());
        // Parts below the body moved along with it; noting their counts spares the next sync from
        // checking them.
        for (ColliderEntry* p : b.parts) p->seen = p->collider->GetTransform().ChangeCount();
        // Riding triggers are not simulated, so they are carried to the new pose here, in time for
        // FindContacts.
        for (ColliderEntry* r : b.riders) {
            PlaceStandalone(*r);
            world->updateSingleAabb(r->object.get());
        }
    }
}

// The order matters: exits left from before come ahead of new contacts, and structure and
// transforms are up to date before Bullet runs. Zero substeps tell Bullet to make exactly one step
// of dt.
void PhysicsScene::Step(float dt, float share) {
    FlushExits();
    Settle();
    SyncFromTransforms(std::clamp(share, 0.0f, 1.0f));
    // An empty world (menus, the loading window) costs Bullet a whole solver pass for nothing.
    if (world->getNumCollisionObjects() > 0) world->stepSimulation(dt, 0, dt);
    WriteBack();
    ++steps;
    // A moving body's box in the broadphase spans where it was and where the step took it, and a
    // riding trigger's box was moved above (new pairs begin inside updateSingleAabb): the candidates
    // are all there, and each is confirmed where it is now.
    if (!ghosts.empty()) FindContacts();
    // Callbacks start only when the search is over, since they may disable colliders and so change
    // the ghost, part and contact lists.
    std::vector<Event> now = std::move(events);
    events.clear();
    delivering = true;
    for (const Event& ev : now) Deliver(ev);
    delivering = false;
}

// Confirms each pair the broadphase offers for a trigger and compares the result with the known
// contacts. Each contact carries the number of the step that last saw it: new at step 7 gives
// enter, seen again at 8 gives stay, and not seen at 9 gives exit, because its number is still 8.
void PhysicsScene::FindContacts() {
    PairTest test;
    for (size_t g = 0; g < ghosts.size(); ++g) {
        ColliderEntry& trig = *ghosts[g];
        auto* ghost = static_cast<btGhostObject*>(trig.object.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            auto* o = static_cast<Owner*>(other->getUserPointer());
            if (!o) continue;
            // Two triggers list each other, so the pair turns up twice. Only the entry with the
            // lower address goes on to test it.
            if (o->kind == Owner::Ghost && o->collider < &trig)
                continue;  // the other trigger tests this pair
            test.self = ghost;
            // The test object is used for all pairs and would otherwise keep the touch and shapes
            // of the pair before.
            test.touched = false;
            test.shapes.clear();
            // Tests the two at their present poses. It does not go through the near callback, so
            // the skipping of triggers there does not affect it.
            world->contactPairTest(ghost, other, test);
            if (!test.touched) continue;
            auto touch = [&](Collider* b) {
                Collider* a = trig.collider;
                const auto key = Key(a, b);
                auto it = contacts.find(key);
                if (it == contacts.end()) {
                    contacts.emplace(key, Contact{a, b, Ref<Collider>(a), Ref<Collider>(b), steps});
                    events.push_back({Phase::Enter, a, b});
                } else if (it->second.step != steps) {
                    it->second.step = steps;
                    events.push_back({Phase::Stay, it->second.a, it->second.b});
                }
            };
            if (o->kind != Owner::Body) {
                touch(o->collider->collider);
                continue;
            }
            // The contact belongs to the parts, not to the body: a trigger that touches two parts
            // of one body gets an event for each of the two colliders.
            for (ColliderEntry* p : o->body->parts)
                if (std::find(test.shapes.begin(), test.shapes.end(), p->shape) != test.shapes.end())
                    touch(p->collider);
        }
    }
    // What still has an older number was not touched in this step. The events are queued with the
    // others, so they reach the components after the search.
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.step != steps) {
            events.push_back({Phase::Exit, it->second.a, it->second.b});
            it = contacts.erase(it);
        } else {
            ++it;
        }
    }
}

// Callbacks may turn off more colliders and queue new exits, so it repeats until the queue is
// empty. The limit of 16 rounds stops callbacks that keep causing each other; what is left waits
// for the next call.
void PhysicsScene::FlushExits() {
    for (int round = 0; round < 16 && !pendingExits.empty(); ++round) {
        // Moved out first, so that exits queued by a callback do not change the list being gone
        // through.
        std::vector<Event> now = std::move(pendingExits);
        pendingExits.clear();
        for (const Event& ev : now) Deliver(ev);
    }
}

namespace {
const char* PhaseName(bool enter) {
    return enter ? "enter" : "exit";
}

// The components of `go` hear of a contact with `other`. Contacts reach every component of an active
// object, enabled or not, as the object's own trigger volume is still there.
template <class F>
void Tell(GameObject& go, const char* what, F&& call) {
    // Tested on each call, as an earlier callback may have destroyed or deactivated the object.
    if (go.IsDying() || !go.ActiveInHierarchy()) return;
    // The list is copied into Refs before the first call, because a callback may add, remove or
    // destroy components. A destroyed one then reads as empty and is skipped.
    std::vector<Ref<Component>> list;
    list.reserve(go.Components().size());
    for (const auto& c : go.Components())
        if (!dynamic_cast<Transform*>(c.get())) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.Get()) World::SafeCall(*c, what, [&] { call(*c); });
}
}  // namespace

// Tells both sides of one contact, first a about b, then b about a. Both pointers must still be
// readable at the start; what the callbacks destroy afterwards is followed through Refs.
void PhysicsScene::Deliver(const Event& ev) {
    if (ev.phase != Phase::Exit) {
        // A callback earlier in this step may have ended the contact (its exit is on its way).
        if (!contacts.contains(Key(ev.a, ev.b))) return;
    }
    // Stays are left out of the trace, as they come with each step while the touch lasts.
    if (ev.phase != Phase::Stay && Trace::Enabled())
        Trace::Write("contact", {{"phase", PhaseName(ev.phase == Phase::Enter)},
                                 {"a", ev.a->GetGameObject().Name()},
                                 {"b", ev.b->GetGameObject().Name()}});
    const char* what = ev.phase == Phase::Enter  ? "OnTriggerEnter"
                       : ev.phase == Phase::Stay ? "OnTriggerStay"
                                                 : "OnTriggerExit";
    const Phase phase = ev.phase;
    auto send = [&](Collider& self, Collider& other) {
        auto call = [&](Component& c) {
            if (phase == Phase::Enter) c.OnTriggerEnter(other);
            if (phase == Phase::Stay) c.OnTriggerStay(other);
            if (phase == Phase::Exit) c.OnTriggerExit(other);
        };
        GameObject& own = self.GetGameObject();
        // The entry is looked at only after this call, which may have turned the collider off or
        // moved it to another body.
        Tell(own, what, call);
        // The body's object hears of the contacts of the colliders below it as well.
        if (self.entry && self.entry->body && !self.IsDestroyed()) {
            GameObject& bodyObject = self.entry->body->rb->GetGameObject();
            // When collider and body share an object it has been told already, and a second call
            // would double the event.
            if (&bodyObject != &own) Tell(bodyObject, what, call);
        }
    };
    // Taken before the first callback, to notice if that destroys one of the colliders. An enter
    // or stay then ends halfway; an exit still goes to the second side.
    Ref<Collider> a(ev.a), b(ev.b);
    send(*ev.a, *ev.b);
    if (phase != Phase::Exit && (!a || !b)) return;
    send(*ev.b, *ev.a);
}

// ---------------------------------------------------------------- ray casts

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, const Transform* ignore) {
    // Cleared before the first return, so a miss does not leave the caller with an earlier hit.
    hit = RaycastHit{};
    const float len = glm::length(direction);
    // The negated comparisons also turn away NaN. A zero direction has no line to follow and
    // counts as a miss.
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    // Colliders are where the last fixed step left them (new ones where they are made).
    Settle();
    const Vec3 dir = direction / len;
    // Bullet takes an end point rather than a length, so an infinite distance has to be cut to
    // something finite.
    const float dist = std::min(maxDistance, 1e7f);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    RayTest test(from, to, layerMask, ignore);
    world->rayTest(from, to, test);
    if (!test.hasHit()) return false;
    auto* o = static_cast<Owner*>(test.m_collisionObject->getUserPointer());
    ColliderEntry* e = nullptr;
    int triangle = test.triangle;
    if (o->kind != Owner::Body) {
        e = o->collider;
    } else if (o->body->single) {
        e = o->body->parts[0];
    } else {
        // Which part of the body: each part on its own along the same ray.
        btScalar best = 2;
        btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        for (ColliderEntry* p : o->body->parts) {
            RayTest one(from, to, ~0u);
            // The part's place in the world is the body's pose times its local pose, the same as
            // in the compound. The triangle comes from this test too, as it must belong to the
            // part chosen.
            btCollisionWorld::rayTestSingle(fromT, toT, o->body->body.get(), p->shape,
                                            o->body->body->getWorldTransform() * p->local, one);
            if (one.hasHit() && one.m_closestHitFraction < best) {
                best = one.m_closestHitFraction;
                e = p;
                triangle = one.triangle;
            }
        }
        // Cast one by one the parts can all be missed at an edge by rounding. The body was hit, so
        // its first part stands for it.
        if (!e) e = o->body->parts[0];
    }
    Collider& c = *e->collider;
    hit.collider = &c;
    hit.gameObject = &c.GetGameObject();
    hit.transform = &c.GetTransform();
    // Point, normal and distance come from the test against the world; the search through the
    // parts only names the collider.
    hit.point = Gl(test.m_hitPointWorld);
    hit.normal = glm::normalize(Gl(test.m_hitNormalWorld));
    // The fraction is of the shortened ray: 0.25 of 40 units is 10.
    hit.distance = test.m_closestHitFraction * dist;
    if (e->isMesh && e->mesh && triangle >= 0 &&
        static_cast<size_t>(triangle) < e->mesh->mesh->TriangleCount()) {
        const Mesh& m = *e->mesh->mesh;
        hit.triangleIndex = triangle;
        if (m.uv.size() == m.vertices.size()) {
            const uint32_t i0 = m.triangles[3 * triangle], i1 = m.triangles[3 * triangle + 1],
                           i2 = m.triangles[3 * triangle + 2];
            // The mesh's vertices are in the object's own space, so the point is taken there
            // before the weights are worked out.
            const Vec3 p = c.GetTransform().InverseTransformPoint(hit.point);
            const Vec3 v0 = m.vertices[i1] - m.vertices[i0], v1 = m.vertices[i2] - m.vertices[i0],
                       v2 = p - m.vertices[i0];
            // Solves for the weights of the second and third corner; the first gets the rest. With
            // edges (1, 0, 0) and (0, 1, 0) and the point at (0.25, 0.5, 0), den is 1, w1 is 0.25,
            // w2 is 0.5 and 0.25 remains. Texture coordinates (0, 0), (1, 0) and (0, 1) then give
            // (0.25, 0.5).
            const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
            const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
            const float den = d00 * d11 - d01 * d01;
            // A triangle without area gives 0 and has no weights; the coordinate stays at (0, 0).
            if (std::fabs(den) > 0) {
                const float w1 = (d11 * d20 - d01 * d21) / den, w2 = (d00 * d21 - d01 * d20) / den;
                hit.textureCoord = m.uv[i0] * (1 - w1 - w2) + m.uv[i1] * w1 + m.uv[i2] * w2;
            }
        }
    }
    return true;
}

Vec3 PhysicsScene::Gravity() const {
    return Gl(world->getGravity());
}

// Bullet hands a new world gravity only to bodies that are awake. The loop reaches the sleeping
// ones and wakes them, so a body at rest starts to move when gravity turns.
void PhysicsScene::SetGravity(const Vec3& g) {
    world->setGravity(Bt(g));
    for (auto& b : bodies)
        if (b->body && b->rb->useGravity) {
            b->body->setGravity(Bt(g));
            b->body->activate(true);
        }
}

}  // namespace engine::physics_detail
