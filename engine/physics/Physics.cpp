#include "engine/physics/Physics.h"

#include "engine/base/RuntimeContext.h"
#include "engine/log/Assert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/time/Time.h"

namespace engine {

Physics::Physics() : Subsystem("Physics", {FramePhase::FixedStep}) {
    Watch<Collider>();
    Watch<Rigidbody>();
}

Physics::~Physics() = default;

Physics* Physics::Current() {
    return HasRuntime() ? Ctx().physics : nullptr;
}

void Physics::Startup() {
    scene = std::make_unique<physics_detail::PhysicsScene>();
    if (!Ctx().physics) Ctx().physics = this;
}

void Physics::Shutdown() {
    if (Ctx().physics == this) Ctx().physics = nullptr;
    if (scene) scene->FlushExits();
    scene.reset();
}

void Physics::Step(FramePhase phase, float delta) {
    if (phase != FramePhase::FixedStep || !scene) return;
    const double span = Time::FixedStepSpan();
    scene->Step(delta, span > delta ? static_cast<float>(delta / span) : 1.0f);
}

void Physics::OnComponentEvent(Component& component, ComponentEvent event) {
    if (scene) scene->OnEvent(component, event);
}

void Physics::OnDestructionsDone() {
    if (scene) scene->FlushExits();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit) {
    Physics* p = Current();
    SCOUR_ASSERT(p && p->scene, "Physics::Raycast needs the runtime's physics (it is added by the Runtime)");
    if (!p || !p->scene) {
        hit = RaycastHit{};
        return false;
    }
    return p->scene->Raycast(origin, direction, maxDistance, layerMask, hit);
}

Vec3 Physics::Gravity() {
    Physics* p = Current();
    return p && p->scene ? p->scene->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (Physics* p = Current(); p && p->scene) p->scene->SetGravity(g);
}

}  // namespace engine
