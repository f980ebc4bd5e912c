/*
 * Kills a fly in two stages: a mist contact starts a delayed routine, which checks everything
 * again before it counts the fly. Several contacts can start several routines for one fly; the
 * first to act changes its tag, and the others see that and stop.
 */
#include "game/gameplay/SprayTool.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/core/CoDelegator.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void SprayTool::OnMistContact(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!go.CompareTag("Fly")) return;
    auto* anim = go.GetComponent<engine::Animator>();
    if (anim && anim->IsInState("death1")) return;
    handling::Play("spray");
    CoDelegator::Coroutine(Kill(engine::Ref<engine::Transform>(&go.GetTransform())));
}

engine::Routine SprayTool::Kill(engine::Ref<engine::Transform> fly) {
    // Copied before the wait, so the comparison after it can tell whether a new run has begun.
    const uint64_t run = pm.runId;
    co_await engine::WaitForSeconds{0.5f};
    if (!fly || pm.isGameOver || run != pm.runId) co_return;
    engine::GameObject& go = fly->GetGameObject();
    auto* anim = go.GetComponent<engine::Animator>();
    // Another routine killed it meanwhile (its animation, or its tag for a fly without an animator).
    if ((anim && anim->IsInState("death1")) || !go.CompareTag("Fly")) co_return;
    if (anim) anim->Play("death1");
    handling::Play("flydie");
    handling::Buzz(handling::HAZARD_PULSE_MS);
    ++pm.flyCount;
    engine::Log::Info("flyCount: " + std::to_string(pm.flyCount));
    // With the new tag, later contacts and routines still waiting leave this fly alone, even if it
    // has no animator.
    go.SetTag("Target");
    go.SetLayer(0);
    if (auto* collider = go.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    pm.Runner().FlyKilled();
}

}  // namespace scour
