/*
 * Answers questions about a run from the fields of RunState, without changing them.
 */
#include "game/gameplay/RunState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace scour {

// The clock is the current game time until the game is over and the stored end after that, so the
// result stops growing. An end that is not later than the start gives 0: start 12 and end 0 give
// 0, not -12.
float RunState::RunSeconds() const {
    const float end = isGameOver ? runEndSeconds : engine::Time::Seconds();
    return end > runStartSeconds ? end - runStartSeconds : 0.0f;
}

std::string RunState::ViewName() const {
    return currentCa ? currentCa->GetGameObject().Name() : std::string();
}

engine::Transform* RunState::SlotTool(ToolSlot slot) const {
    switch (slot) {
        case ToolSlot::Kettle:
            return kettle.Get();
        case ToolSlot::Sponge:
            return sponge.Get();
        case ToolSlot::Insecticide:
            return insecticide.Get();
        case ToolSlot::Mop:
            return mop.Get();
        case ToolSlot::Shovel:
            return shovel.Get();
    }
    // Reached only if slot holds none of the five values above.
    return nullptr;
}

bool RunState::IsMopOrShovel(const engine::Transform* tool) {
    if (!tool) return false;  // an empty hand holds neither
    const std::string& name = tool->GetGameObject().Name();
    return name == InstanceName(ToolSlot::Shovel) || name == InstanceName(ToolSlot::Mop);
}

}  // namespace scour
