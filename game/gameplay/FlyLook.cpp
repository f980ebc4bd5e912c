/*
 * Animates a fly's direct children from a private clock. The first Pose records where each child
 * rests, and every pose is computed afresh from that record, so offsets do not add up over the
 * frames. Update advances the clock while the fly lives and then applies the pose.
 */
#include "game/gameplay/FlyLook.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"

namespace scour {

namespace {
constexpr float TAU = 6.28318531f;
}

void FlyLook::Register() {
    engine::ComponentRegistry::Register<FlyLook>("FlyLook")
        .Field("hover", &FlyLook::hover)
        .Field("hoverRate", &FlyLook::hoverRate)
        .Field("flap", &FlyLook::flap)
        .Field("flapRate", &FlyLook::flapRate)
        .Field("axisHeight", &FlyLook::axisHeight);
}

bool FlyLook::IsDead() const {
    const engine::GameObject& go = GetGameObject();
    const auto* anim = go.GetComponent<engine::Animator>();
    return (anim && anim->IsInState("death1")) || !go.CompareTag("Fly");
}

void FlyLook::TakeRest() {
    // Must run before the first pose moves anything, or a displaced position would become the
    // rest. Children added later are not posed.
    rested = true;
    for (engine::Transform* child : GetGameObject().GetTransform().Children()) {
        const std::string& name = child->GetGameObject().Name();
        const int wing = name == "WingLeft" ? -1 : name == "WingRight" ? 1 : 0;
        rest.push_back({child, child->LocalPosition(), child->LocalRotation(), wing});
    }
}

void FlyLook::Pose(float seconds) {
    if (!rested) TakeRest();
    if (IsDead()) {
        // Half a turn about the long (z) axis through the body's middle: x and height mirror.
        const engine::Quat flip = engine::EulerToQuat(engine::Vec3(0, 0, 180));
        for (const Rest& r : rest) {
            // With axisHeight 0.022, a part resting at height 0.03 goes to 0.044 - 0.03 = 0.014.
            r.part->SetLocalPosition(engine::Vec3(-r.position.x, 2 * axisHeight - r.position.y, r.position.z));
            r.part->SetLocalRotation(flip * r.rotation);
        }
        return;
    }
    const float lift = hover * 0.5f * (1 + std::sin(TAU * hoverRate * seconds));
    const float beat = flap * std::sin(TAU * flapRate * seconds);
    for (const Rest& r : rest) {
        r.part->SetLocalPosition(r.position + engine::Vec3(0, lift, 0));
        // The wing's sign makes the two wings mirror each other: a beat of 35 turns the left by
        // +35 degrees and the right by -35.
        r.part->SetLocalRotation(r.wing == 0 ? r.rotation
                                             : engine::EulerToQuat(engine::Vec3(0, 0, -r.wing * beat)) * r.rotation);
    }
}

void FlyLook::Update() {
    // The clock stops at death; the dead pose does not depend on it.
    if (!IsDead()) clock += engine::Time::DeltaTime();
    Pose(clock);
}

}  // namespace scour
