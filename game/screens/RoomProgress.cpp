/*
 * Keeps a bar's fill as wide as the cleaned share of the run's hazards. The share is worked out
 * again from the run state on each Update, so nothing here has to be told when a hazard is
 * cleaned.
 */
#include "game/screens/RoomProgress.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/ui/Util.h"

namespace scour {

float RoomShare(const LevelScript& script, const RunState& run) {
    const int total = script.Total(Hazard::Fly) + script.Total(Hazard::Rubbish) + script.Total(Hazard::Stain);
    // Leaves before the division below, which would otherwise be by zero.
    if (total <= 0) return 0.0f;
    // Both counts are cast first, as whole-number division would turn 3 of 12 into 0 instead of
    // 0.25.
    return std::clamp(static_cast<float>(run.HazardsCleaned()) / static_cast<float>(total), 0.0f, 1.0f);
}

void RoomProgress::Awake() {
    fill = Util::GetChildControl<engine::Image>(&GetGameObject(), "Fill");
}

void RoomProgress::Update() {
    if (!fill) return;
    const RunState& run = PlayerMgr::Instance().Run();
    const float width = static_cast<engine::RectTransform&>(GetTransform()).SizeDelta().x;
    auto& rect = static_cast<engine::RectTransform&>(fill->GetTransform());
    // Only the width changes; the fill's own height is written back.
    rect.SetSizeDelta({width * RoomShare(run.script, run), rect.SizeDelta().y});
}

void RoomProgress::Register() {
    engine::ComponentRegistry::Register<RoomProgress>("RoomProgress");
}

}  // namespace scour
