/*
 * Soaks the stains that the spray touches. OnSprayContact filters contacts by tag and view and
 * starts a Soak routine for each one it accepts. Soak fades the stain's material in steps, wets it
 * through StainWet and enters it in pm.wetList. The script runner reads the length of that list,
 * so the entry is made before the runner is told.
 */
#include "game/gameplay/KettleTool.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoDelegator.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/gameplay/StainWet.h"
#include "game/ui/Util.h"

namespace scour {

void KettleTool::OnSprayContact(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    const bool soaks = go.CompareTag("Blood") || (go.CompareTag("GroundBlood") && pm.ViewName() == "DownCa");
    if (!soaks) return;
    handling::Play("water");
    CoDelegator::Coroutine(Soak(engine::Ref<engine::Transform>(&go.GetTransform())));
}

void KettleTool::Wet(engine::MeshRenderer& stain, float amount) {
    Util::AddMissingComponent<StainWet>(stain.GetGameObject())->Wet(amount);
}

engine::Routine KettleTool::Soak(engine::Ref<engine::Transform> blood) {
    const uint64_t run = pm.runId;
    engine::Ref<engine::MeshRenderer> renderer(
        blood ? blood->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr);
    if (!renderer) {
        if (blood)
            engine::Log::Error("stain " + blood->GetGameObject().Name() + " has no MeshRenderer to soak");
        co_return;
    }
    co_await engine::WaitForSeconds{0.4f};
    bool faded = false;
    while (renderer) {
        engine::Color c = renderer->GetMaterial().color;
        if (c.a <= SOAKED) break;
        const float before = c.a;
        c.a *= FADE;
        renderer->GetMaterial().color = c;
        faded = true;
        // From alpha 1 the loop takes nine steps: after eight the alpha is about 0.61, still above
        // SOAKED, and the ninth gives 0.573. The shares then add up to 0.427 / 0.4, about 1.07.
        Wet(*renderer, (before - c.a) / (1.0f - SOAKED));
        co_await engine::WaitForSeconds{0.08f};
    }
    // Water on a stain that was soaked already: wet all over again.
    if (renderer && !faded) Wet(*renderer, 1.0f);
    // The stain went with its scene, or the level ended, or a new run began while it soaked.
    if (!renderer || !blood || pm.isGameOver || run != pm.runId) co_return;
    // A stain enters the list once, however many contacts soaked it, because the list's length is
    // the count of soaked stains.
    if (!handling::Contains(pm.wetList, blood.Get())) pm.wetList.push_back(blood);
    pm.Runner().StainSoaked();
}

}  // namespace scour
