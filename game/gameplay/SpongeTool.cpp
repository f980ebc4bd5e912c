#include "game/gameplay/SpongeTool.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void SpongeTool::Stroke(const engine::Vec2& pointer) {
    const float dy = pointer.y - pm.lastPos.y;
    engine::Animator* anim = pm.sponAnim.Get();
    auto setBools = [anim](const char* first, bool a, const char* second, bool b) {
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
    const int before = pm.wiper.ChangedCount(stain);
    const WipeResult result = pm.wiper.Wipe(stain, pm.hit.textureCoord);
    if (result.changedTotal > before) handling::Play("rub");
    if (!result.wiped || !result.finished) return;
    handling::Play("stain");
    handling::Buzz(handling::HAZARD_PULSE_MS);
    ++pm.bloodCount;
    stain.GetGameObject().SetActive(false);
    pm.Runner().StainWiped();
}

}  // namespace scour
