// Physics in a room like the game's, side by side with a bare Bullet world holding the same shapes:
// 60 static boxes (floor, walls, ledges, furniture), 15 bodies (boxes and spheres, resting and
// falling), 6 triggers (4 static, 2 riding on bodies), one stain mesh of 2,000 triangles, and a mop
// held in the hand (a body frozen on every axis, which the engine takes as kinematic, moved by code every
// step) sweeping through the bodies.
//
// BM_Step is one fixed step of engine::Physics: moving the held mop by its transform, the simulation,
// the write-back of the bodies' poses to their transforms and the trigger contacts. BM_BareStep is the
// same with Bullet alone: the mop a kinematic body moved through its motion state, stepSimulation, and each ghost's
// candidates confirmed with contactPairTest. BM_Raycast is a ray through the stain with its texture
// coordinate (Physics::Raycast with the stain's layer); BM_BareRaycast a closest-hit rayTest of Bullet
// in the bare world. The last lines are the ratios of the medians, as "ratio: <what> = <number>".
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_physics && ./build-rel/bench/bench_physics --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

constexpr int STAIN_LAYER = 10;
constexpr int STAIN_GROUP = 1 << 6;  // the bare world's filter group of the stain, for its rays

struct Shape {
    enum Kind { Box, Ball } kind;
    Vec3 at;
    Vec3 size;  // box size, or the ball's diameter in x
    bool body = false;
    bool trigger = false;
    int rider = -1;  // a trigger riding on body number `rider`
};

// The room: the same list builds both worlds.
std::vector<Shape> Room() {
    std::vector<Shape> s;
    s.push_back({Shape::Box, {0, -0.5f, 0}, {12, 1, 12}});  // floor
    s.push_back({Shape::Box, {0, 6.5f, 0}, {12, 1, 12}});   // ceiling
    s.push_back({Shape::Box, {-6.5f, 3, 0}, {1, 6, 12}});   // walls
    s.push_back({Shape::Box, {6.5f, 3, 0}, {1, 6, 12}});
    s.push_back({Shape::Box, {0, 3, 6.5f}, {12, 6, 1}});
    s.push_back({Shape::Box, {0, 3, -6.5f}, {12, 6, 1}});
    for (int i = 0; s.size() < 60; ++i) {  // ledges, shelves and furniture around the walls
        const float a = static_cast<float>(i) * 0.41f;
        s.push_back({Shape::Box,
                     {5.0f * std::cos(a), 0.3f + static_cast<float>(i % 5) * 1.1f, 5.0f * std::sin(a)},
                     {0.8f, 0.2f + static_cast<float>(i % 3) * 0.2f, 0.8f}});
    }
    for (int i = 0; i < 15; ++i) {  // rubbish, tools and pieces
        const float x = -3.0f + static_cast<float>(i % 5) * 1.5f,
                    z = -2.0f + static_cast<float>(i / 5) * 2.0f;
        if (i % 2)
            s.push_back(
                {Shape::Ball, {x, 0.3f + static_cast<float>(i % 3) * 1.5f, z}, {0.5f, 0.5f, 0.5f}, true});
        else
            s.push_back(
                {Shape::Box, {x, 0.3f + static_cast<float>(i % 4) * 1.2f, z}, {0.5f, 0.4f, 0.6f}, true});
    }
    for (int i = 0; i < 4; ++i)  // static trigger volumes: the bin, stains' wet zones
        s.push_back(
            {Shape::Box, {-3.0f + 2.0f * static_cast<float>(i), 0.5f, 1.0f}, {1.5f, 1, 1.5f}, false, true});
    s.push_back({Shape::Box, {0, 0, 0}, {0.6f, 0.6f, 0.6f}, false, true, 0});  // riding triggers
    s.push_back({Shape::Ball, {0, 0, 0}, {0.8f, 0.8f, 0.8f}, false, true, 3});
    return s;
}

// The stain: 25 x 40 cells, 2,000 triangles, on the wall at z = -5.9 facing the room.
std::shared_ptr<const Mesh> StainMesh() {
    auto m = std::make_shared<Mesh>();
    const int w = 25, h = 40;
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) {
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            m->vertices.push_back(Vec3(u * 4 - 2, v * 4, 0.02f * std::sin(u * 9 + v * 7)));
            m->uv.push_back(Vec2(u, v));
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t i = static_cast<uint32_t>(y * (w + 1) + x);
            m->triangles.insert(m->triangles.end(), {i, i + w + 1, i + 1, i + 1, i + w + 1, i + w + 2});
        }
    m->RecalculateNormals();
    return m;
}
const Vec3 STAIN_AT(0, 1, -5.9f);

Vec3 MopAt(int64_t step) {
    const float t = static_cast<float>(step % 400) / 400.0f * 6.2831853f;
    return Vec3(3.5f * std::sin(t), 0.3f, 2.0f * std::cos(t));
}

// Rays from the front camera's place through points of the stain.
std::vector<Ray> StainRays() {
    std::vector<Ray> rays;
    for (int i = 0; i < 64; ++i) {
        const Vec3 target = STAIN_AT + Vec3(-1.8f + 0.057f * static_cast<float>(i),
                                            0.2f + 0.055f * static_cast<float>((i * 37) % 64), 0);
        const Vec3 from(0, 2.5f, 5);
        rays.push_back({from, glm::normalize(target - from)});
    }
    return rays;
}

// ---------------------------------------------------------------- the engine's room

struct EngineRoom {
    GameObject* mop = nullptr;
    int64_t steps = 0;
    EngineRoom() {
        std::vector<Shape> room = Room();
        std::vector<GameObject*> bodies;
        for (const Shape& s : room) {
            GameObject* go = GameObject::Create("Piece");
            if (s.rider >= 0)
                go->GetTransform().SetParent(&bodies[static_cast<size_t>(s.rider)]->GetTransform(), false);
            go->GetTransform().SetLocalPosition(s.at);
            Collider* c;
            if (s.kind == Shape::Box) {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = s.size;
                c = b;
            } else {
                auto* b = go->AddComponent<SphereCollider>();
                b->radius = s.size.x * 0.5f;
                c = b;
            }
            c->isTrigger = s.trigger;
            if (s.body) {
                go->AddComponent<Rigidbody>();
                bodies.push_back(go);
            }
        }
        GameObject* stain = GameObject::Create("Wall");
        stain->SetLayer(STAIN_LAYER);
        stain->GetTransform().SetPosition(STAIN_AT);
        stain->AddComponent<MeshFilter>()->SetMesh(StainMesh());
        stain->AddComponent<MeshCollider>();
        mop = GameObject::Create("saozhou(Clone)");
        mop->GetTransform().SetPosition(MopAt(0));
        mop->AddComponent<BoxCollider>()->size = Vec3(0.3f, 0.3f, 1.2f);
        mop->AddComponent<Rigidbody>()->SetConstraints(FreezeAll);
        for (int i = 0; i < 100; ++i) Step();  // let it settle a little, as a level does after loading
    }
    void Step() {
        mop->GetTransform().SetPosition(MopAt(++steps));
        Physics::Current()->Step(FramePhase::FixedStep, 0.02f);
    }
};

// ---------------------------------------------------------------- the bare world

struct BareRoom {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    btTriangleMesh triangles;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    std::vector<btGhostObject*> ghosts;
    std::vector<std::pair<btGhostObject*, btRigidBody*>> riders;
    btRigidBody* mop = nullptr;
    std::unique_ptr<btDefaultMotionState> mopMotion;
    int64_t steps = 0;
    int touching = 0;

    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0) touched = true;
            return 0;
        }
    };

    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* b = body.get();
        world.addRigidBody(b);
        objects.push_back(std::move(body));
        return b;
    }

    BareRoom() {
        world.setGravity(btVector3(0, -9.81f, 0));
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        for (const Shape& s : Room()) {
            btCollisionShape* shape =
                s.kind == Shape::Box ? static_cast<btCollisionShape*>(
                                           new btBoxShape(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f))
                                     : new btSphereShape(s.size.x * 0.5f);
            shapes.emplace_back(shape);
            const btVector3 at(s.at.x, s.at.y, s.at.z);
            if (s.body) {
                bodies.push_back(AddBody(shape, at, 1));
            } else if (s.trigger) {
                auto ghost = std::make_unique<btGhostObject>();
                ghost->setCollisionShape(shape);
                ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                ghost->getWorldTransform().setOrigin(at);
                // A static trigger meets only what moves; a riding one meets the static room too.
                const int mask =
                    s.rider >= 0 ? btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger
                                 : btBroadphaseProxy::AllFilter &
                                       ~(btBroadphaseProxy::SensorTrigger | btBroadphaseProxy::StaticFilter);
                world.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger, mask);
                ghosts.push_back(ghost.get());
                if (s.rider >= 0) riders.emplace_back(ghost.get(), bodies[static_cast<size_t>(s.rider)]);
                objects.push_back(std::move(ghost));
            } else {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(shape);
                o->getWorldTransform().setOrigin(at);
                world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(o));
            }
        }
        auto mesh = StainMesh();
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            auto v = [&](size_t k) {
                const Vec3 p = mesh->vertices[mesh->triangles[i + k]];
                return btVector3(p.x, p.y, p.z);
            };
            triangles.addTriangle(v(0), v(1), v(2));
        }
        shapes.emplace_back(new btBvhTriangleMeshShape(&triangles, true));
        auto stain = std::make_unique<btCollisionObject>();
        stain->setCollisionShape(shapes.back().get());
        stain->getWorldTransform().setOrigin(btVector3(STAIN_AT.x, STAIN_AT.y, STAIN_AT.z));
        world.addCollisionObject(stain.get(), btBroadphaseProxy::StaticFilter | STAIN_GROUP,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(stain));
        shapes.emplace_back(new btBoxShape(btVector3(0.15f, 0.15f, 0.6f)));
        const Vec3 m0 = MopAt(0);
        mopMotion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(m0.x, m0.y, m0.z)));
        auto held = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, mopMotion.get(), shapes.back().get()));
        held->setCollisionFlags(held->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        held->setActivationState(DISABLE_DEACTIVATION);
        mop = held.get();
        world.addRigidBody(mop);
        objects.push_back(std::move(held));
        for (int i = 0; i < 100; ++i) Step();
    }
    ~BareRoom() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Step() {
        const Vec3 m = MopAt(++steps);
        btTransform t = mop->getWorldTransform();
        t.setOrigin(btVector3(m.x, m.y, m.z));
        mopMotion->setWorldTransform(t);
        world.stepSimulation(0.02f, 0, 0.02f);
        for (auto& [ghost, body] : riders) ghost->setWorldTransform(body->getWorldTransform());
        touching = 0;
        for (btGhostObject* g : ghosts)
            for (int i = 0; i < g->getNumOverlappingObjects(); ++i) {
                Touch touch;
                world.contactPairTest(g, g->getOverlappingObject(i), touch);
                touching += touch.touched;
            }
    }
};

Runtime* runtime = nullptr;
std::unique_ptr<EngineRoom> engineRoom;
std::unique_ptr<BareRoom> bareRoom;

void BM_Step(benchmark::State& state) {
    for (auto _ : state) engineRoom->Step();
}
void BM_BareStep(benchmark::State& state) {
    for (auto _ : state) {
        bareRoom->Step();
        benchmark::DoNotOptimize(bareRoom->touching);
    }
}
void BM_Raycast(benchmark::State& state) {
    const std::vector<Ray> rays = StainRays();
    size_t i = 0;
    float sum = 0;
    for (auto _ : state) {
        RaycastHit hit;
        if (Physics::Raycast(rays[i++ % rays.size()], 1000, 1u << STAIN_LAYER, hit))
            sum += hit.textureCoord.x;
    }
    benchmark::DoNotOptimize(sum);
}
void BM_BareRaycast(benchmark::State& state) {
    const std::vector<Ray> rays = StainRays();
    size_t i = 0;
    float sum = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const Vec3 e = r.origin + r.direction * 1000.0f;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = STAIN_GROUP;  // the stain's layer, as the engine's ray has
        bareRoom->world.rayTest(from, to, cb);
        if (cb.hasHit()) sum += cb.m_hitPointWorld.x();
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_Step);
BENCHMARK(BM_BareStep);
BENCHMARK(BM_Raycast);
BENCHMARK(BM_BareRaycast);

}  // namespace

int main(int argc, char** argv) {
    Runtime rt;
    runtime = &rt;
    engineRoom = std::make_unique<EngineRoom>();
    bareRoom = std::make_unique<BareRoom>();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    // Below 1.3 and 1.5 are the aims: what the runtime adds to Bullet's own work.
    bench_support::PrintRatio(reporter, "Physics step / bare Bullet step", "BM_Step", "BM_BareStep");
    bench_support::PrintRatio(reporter, "Physics::Raycast with texture coordinate / bare Bullet ray",
                              "BM_Raycast", "BM_BareRaycast");
    benchmark::Shutdown();
    bareRoom.reset();
    engineRoom.reset();
    return 0;
}
