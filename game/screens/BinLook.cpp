#include "game/screens/BinLook.h"

#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

namespace scour {

namespace {
constexpr float PI = 3.14159265f;
}

void BinLook::Register() {
    engine::ComponentRegistry::Register<BinLook>("BinLook")
        .Field("lidShut", &BinLook::lidShut)
        .Field("lidOpen", &BinLook::lidOpen)
        .Field("hop", &BinLook::hop)
        .Field("squash", &BinLook::squash)
        .Field("shutAt", &BinLook::shutAt);
}

BinLook::Pose BinLook::At(float k) const {
    Pose p;
    if (!(k > 0 && k < 1)) return p;
    // Two hops, the second lower; each lands squashed (wide and low) and springs back.
    const float wave = std::sin(2.0f * PI * k);
    const float fade = 1.0f - k;
    p.rise = hop * std::abs(wave) * fade;
    const float s = squash * std::cos(4.0f * PI * k) * fade;
    p.scale = {1.0f + s, 1.0f - s};
    p.open = k < shutAt;
    return p;
}

bool BinLook::Find() {
    if (looked) return bin.Get() != nullptr;
    looked = true;
    engine::Transform* b = GetGameObject().GetTransform().Find("Rubbish/Bin");
    engine::Transform* l = b ? b->Find("Lid") : nullptr;
    engine::Image* image = l ? l->GetGameObject().GetComponent<engine::Image>() : nullptr;
    if (!b || !image) {
        engine::Log::Error("BinLook on " + GetGameObject().Name() +
                           ": no \"Rubbish/Bin\" with a \"Lid\" image; the bin stays still");
        return false;
    }
    bin = engine::Ref<engine::Transform>(b);
    lid = engine::Ref<engine::Image>(image);
    restPosition = b->LocalPosition();
    restScale = b->LocalScale();
    return true;
}

void BinLook::Update() {
    if (!Find()) return;
    const auto* anim = GetGameObject().GetComponent<engine::Animator>();
    const engine::AnimatorStateInfo info = anim ? anim->GetCurrentStateInfo() : engine::AnimatorStateInfo{};
    const Pose pose = At(info.length > 0 ? info.normalizedTime : 0.0f);
    engine::Transform* b = bin.Get();
    if (!b) return;
    // At rest nothing is written: the layout is not told of a change every frame.
    if (!(pose == shown)) {
        b->SetLocalPosition(restPosition + engine::Vec3(0.0f, pose.rise, 0.0f));
        b->SetLocalScale({restScale.x * pose.scale.x, restScale.y * pose.scale.y, restScale.z});
        shown = pose;
    }
    if (pose.open != shownOpen && lid) {
        shownOpen = pose.open;
        if (engine::Sprite* s = engine::AssetStore::Get().LoadSprite(shownOpen ? lidOpen : lidShut))
            lid->SetSprite(s);
    }
}

}  // namespace scour
