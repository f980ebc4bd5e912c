#include "game/gameplay/KettleTool.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoDelegator.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void KettleTool::OnSprayContact(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    const bool soaks = go.CompareTag("Blood") || (go.CompareTag("GroundBlood") && pm.ViewName() == "DownCa");
    if (!soaks) return;
    handling::Play("water");
    CoDelegator::Coroutine(Soak(engine::Ref<engine::Transform>(&go.GetTransform())));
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
    while (renderer) {
        engine::Color c = renderer->GetMaterial().color;
        if (c.a <= 0.6f) break;
        c.a *= FADE;
        renderer->GetMaterial().color = c;
        co_await engine::WaitForSeconds{0.08f};
    }
    // The stain went with its scene, or the level ended, or a new run began while it soaked.
    if (!renderer || !blood || pm.isGameOver || run != pm.runId) co_return;
    if (!handling::Contains(pm.wetList, blood.Get())) pm.wetList.push_back(blood);
    pm.Runner().StainSoaked();
}

}  // namespace scour
