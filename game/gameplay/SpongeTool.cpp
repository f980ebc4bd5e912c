/*
 * Turns the pointer's movement and ray hits into animator flags, wiped pixels, foam and counted
 * stains. Rub runs the frame: Stroke updates the flags, the raycast fills pm.hit, then Wipe and
 * Lather read that hit, so the cast has to come first. The counters, the wiper and the last
 * pointer position live in the controller, while the foam and its carry belong to the tool.
 */
#include "game/gameplay/SpongeTool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/gameplay/CleanFlash.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void SpongeTool::Stroke(const engine::Vec2& pointer) {
    const float dy = pointer.y - pm.lastPos.y;
    engine::Animator* anim = pm.sponAnim.Get();
    auto setBools = [anim](const char* first, bool a, const char* second, bool b) {
        // Without an animator the flags in pm still change; only these calls are skipped.
        if (!anim) return;
        anim->SetBool(first, a);
        anim->SetBool(second, b);
    };
    if (dy > STROKE_PIXELS && !pm.isDown) {
        pm.isUp = false;
        pm.isDown = true;
        setBools("isDown", true, "isUp", false);
    } else if (dy < -STROKE_PIXELS && !pm.isUp) {
        pm.isUp = true;
        pm.isDown = false;
        setBools("isUp", true, "isDown", false);
    } else if (pm.isDown || pm.isUp) {
        pm.isUp = pm.isDown = false;
        setBools("isUp", false, "isDown", false);
    }
    pm.lastPos = pointer;
}

void SpongeTool::Rub(const engine::Vec2& pointer) {
    Stroke(pointer);
    // Cleared before the cast, so a frame that hits nothing leaves no earlier stain behind for
    // Wipe.
    pm.hit = {};
    if (!pm.currentCa ||
        !engine::Physics::Raycast(pm.currentCa->ScreenPointToRay(pointer), handling::RAY_LENGTH,
                                  engine::TagsAndLayers::GetMask({"Blood", "GroundBlood"}), pm.hit))
        return;
    engine::GameObject& stain = *pm.hit.gameObject;
    const bool counts = stain.CompareTag("Blood") || (stain.CompareTag("GroundBlood") && pm.ViewName() == "DownCa");
    if (counts)
        if (auto* renderer = stain.GetComponent<engine::MeshRenderer>())
            if (renderer->GetMaterial().color.a < 0.9f) Wipe();
}

void SpongeTool::Wipe() {
    if (!pm.hit.transform) return;
    engine::Transform& stain = *pm.hit.transform;
    // Read before wiping: only a total that has grown since then means this frame erased
    // something, which the sound and the foam depend on.
    const int before = pm.wiper.ChangedCount(stain);
    const WipeResult result = pm.wiper.Wipe(stain, pm.hit.textureCoord);
    if (result.changedTotal > before) {
        handling::Play("rub");
        Lather();
    }
    if (!result.wiped || !result.finished) return;
    handling::Play("stain");
    handling::Buzz(handling::HAZARD_PULSE_MS);
    ++pm.bloodCount;
    CleanFlash::At(stain);
    stain.GetGameObject().SetActive(false);
    pm.Runner().StainWiped();
}

void SpongeTool::SetFoam(engine::ParticleSystem* system) {
    foam = engine::Ref<engine::ParticleSystem>(system);
    // Starts from zero, so a part of a bubble from the previous foam is not carried over.
    foamCarry = 0;
}

void SpongeTool::Lather() {
    engine::ParticleSystem* ps = foam.Get();
    if (!ps) return;
    const engine::Vec3 at = pm.hit.point;
    engine::Vec3 out = pm.hit.normal;
    if (pm.currentCa) {
        // The direction falls back from the camera to the surface normal, then to -Z, because a
        // vector of almost no length can neither be normalized nor give a rotation.
        const engine::Vec3 toEye = pm.currentCa->GetTransform().Position() - at;
        if (glm::dot(toEye, toEye) > 1e-12f) out = glm::normalize(toEye);
    }
    if (glm::dot(out, out) < 1e-12f) out = engine::Vec3(0, 0, -1);
    Lather(*ps, foamCarry, engine::Time::DeltaTime(), at, out);
}

void SpongeTool::Lather(engine::ParticleSystem& foam, float& carry, float delta, const engine::Vec3& at,
                        const engine::Vec3& out) {
    // At a rate of 40 and frames of 0.016 s, each frame adds 0.64: the first emits nothing, the
    // second reaches 1.28, emits one bubble and keeps 0.28.
    carry += foam.rate * std::max(0.0f, delta);
    const float whole = std::floor(carry);
    if (whole < 1) return;
    carry -= whole;
    // Bubbles above the cap are dropped, not postponed, since whole has already been taken out of
    // carry.
    foam.EmitNow(static_cast<int>(std::min(whole, static_cast<float>(engine::ParticleSystem::MAX_PARTICLES))),
                 at + out * FOAM_LIFT, engine::Quat(engine::Vec3(0, 0, 1), out));
}

}  // namespace scour
