/*
 * Joins the physics scene to the engine: component events and fixed steps are passed on to it, and
 * the static calls reach it through the running engine's context. The scene lives from Startup to
 * Shutdown; outside that time steps and events do nothing. The late phase also runs here, and
 * looks for the ground under the contact shadows with the scene's own ray cast.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/base/RuntimeContext.h"
#include "engine/core/Transform.h"
#include "engine/log/Assert.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/RenderWorld.h"
#include "engine/time/Time.h"

namespace engine {

Physics::Physics() : Subsystem("Physics", {FramePhase::FixedStep, FramePhase::Late}) {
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
    // Exits are delivered while the scene still exists, as a callback may turn off more colliders
    // and so come back into it.
    if (scene) scene->FlushExits();
    scene.reset();
}

// Each contact shadow's surface: the first collider straight below the object that is not the object's
// own (nor a child's), within the shadow's reach.
static void FindShadowGrounds(physics_detail::PhysicsScene& scene) {
    if (!Ctx().renderWorld) return;
    for (ContactShadow* s : Ctx().renderWorld->ContactShadows()) {
        // Reset first, so a shadow whose ray meets nothing stays ungrounded.
        s->grounded = false;
        const Transform& self = s->GetTransform();
        Vec3 stand = self.TransformPoint(s->center);
        if (s->fit) {
            Vec3 lo, hi;
            if (s->DrawnBounds(lo, hi)) {
                stand = Vec3((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
                // Half the wider side: bounds 2 by 1 give radius 1 before the clamp.
                s->radius = std::clamp(0.5f * std::max(hi.x - lo.x, hi.z - lo.z), s->minRadius, s->maxRadius);
            }
        }
        // The start is lifted and the ray made longer by the same amount, so ground level with the
        // standing point is still met: y 1, lift 0.2 and reach 3 run from 1.2 down to -2.
        const Vec3 origin = stand + Vec3(0.0f, s->lift, 0.0f);
        RaycastHit hit;
        if (!scene.Raycast(origin, Vec3(0.0f, -1.0f, 0.0f), s->reach + s->lift, Physics::DEFAULT_RAYCAST_LAYERS,
                           hit, &self))
            continue;
        s->grounded = true;
        s->ground = hit.point;
        s->groundNormal = hit.normal;
        s->height = std::max(0.0f, stand.y - hit.point.y);
    }
}

void Physics::Step(FramePhase phase, float delta) {
    if (!scene) return;
    if (phase == FramePhase::Late) {
        FindShadowGrounds(*scene);
        return;
    }
    if (phase != FramePhase::FixedStep) return;
    const double span = Time::FixedStepSpan();
    // A step of 0.02 in a span of 0.04 has share 0.5; a span no longer than the step, zero
    // included, gives 1.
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
