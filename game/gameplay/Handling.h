#pragma once
// Small helpers the gameplay controller and its tools share.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/resources/SoundMgr.h"

namespace scour::handling {

constexpr float RAY_LENGTH = 1000.0f;  // screen rays into the room
constexpr int CARRIED_LAYER = 9;       // pieces on the shovel

// The effects (assets/Sound/, made by tools/sounds.py); SoundMgr keeps one from stacking on itself.
inline void Play(const char* effect) {
    SoundMgr::Instance().PlaySound(effect);
}

// A short buzz of the phone (when the settings' vibration switch is on: Haptics::SetEnabled): short for
// a finished job's hazard, long for the win.
constexpr int HAZARD_PULSE_MS = 40, WIN_PULSE_MS = 200;
inline void Buzz(int milliseconds) {
    engine::Haptics::Pulse(milliseconds);
}

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == item; });
}

inline void Freeze(engine::Transform& tool, uint32_t freezes = engine::FreezeAll) {
    if (auto* body = tool.GetGameObject().GetComponent<engine::Rigidbody>()) body->SetConstraints(freezes);
}

inline void SetShown(const engine::Ref<engine::Transform>& t, bool shown) {
    if (t) t->GetGameObject().SetActive(shown);
}

}  // namespace scour::handling
