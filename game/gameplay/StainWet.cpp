/*
 * Keeps a water level for one stain and shows it as a darker tint and a sheen. Wet raises the
 * level and Update lowers it through Dry, and both then call Paint. The first Paint with a
 * renderer stores the dry colour, and later tints start from that stored colour, so the shading
 * does not build up frame by frame.
 */
#include "game/gameplay/StainWet.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace scour {

void StainWet::Wet(float amount) {
    // Written as a negated test so that NaN is turned away as well.
    if (!(amount > 0)) return;
    water = std::min(1.0f, water + amount);
    Paint();
}

void StainWet::Dry(float seconds) {
    // Without the DAMP test, the max below would lift a barely wetted stain up to DAMP.
    if (!(seconds > 0) || water <= DAMP) return;
    // From full water, 5 seconds leave 0.8, and DAMP is reached after 17.5 seconds.
    water = std::max(DAMP, water - seconds / DRY_SECONDS);
}

engine::Color StainWet::Tint(const engine::Color& dry, float water) {
    const float w = std::clamp(water, 0.0f, 1.0f);
    engine::Color c = dry;
    // At water 0.5 a green of 1.0 becomes 1 - 0.45 × 0.5 = 0.775.
    for (int i = 0; i < 3; ++i) c[i] = dry[i] * (1.0f + (WET_SHADE[i] - 1.0f) * w);
    return c;
}

void StainWet::Update() {
    Dry(engine::Time::DeltaTime());
    Paint();
}

void StainWet::Paint() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::Color& c = renderer->GetMaterial().color;
    if (!known) {
        dry = c;
        known = true;
        MakeSheen();
    }
    const engine::Color tinted = Tint(dry, water);
    // Alpha is left out: dry still holds the alpha of the first paint, and writing it back would
    // undo later fading.
    c.r = tinted.r;
    c.g = tinted.g;
    c.b = tinted.b;
    if (sheen) sheen->GetMaterial().color.a = SHEEN_ALPHA * water;
}

void StainWet::MakeSheen() {
    engine::Texture2D* picture = engine::AssetStore::Get().LoadTexture(SHEEN_TEXTURE);
    if (!picture) return;  // the store named it; the stain is only shaded
    engine::GameObject* go = engine::GameObject::Create("Sheen");
    go->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    go->GetTransform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    go->AddComponent<engine::MeshFilter>()->mesh = "Quad";
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->GetMaterial().SetMainTexture(picture);
    r->GetMaterial().shader = "transparent";
    r->GetMaterial().color = {1.0f, 1.0f, 1.0f, 0.0f};
    // Paint has found this renderer before it calls here, so the pointer is not checked again.
    r->sortingOrder = GetGameObject().GetComponent<engine::MeshRenderer>()->sortingOrder + SHEEN_ORDER;
    sheen = engine::Ref<engine::MeshRenderer>(r);
}

}  // namespace scour
