/*
 * Plays the short effect left where a stain was cleaned. At spawns the template and matches it to
 * the stain, then Update advances a private clock, takes the patch's alpha from PatchAlpha and
 * removes the object. The patch and the sparkle end independently, and the object stays until both
 * are done.
 */
#include "game/gameplay/CleanFlash.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/level/InstantiateMgr.h"

namespace scour {

void CleanFlash::Register() {
    engine::ComponentRegistry::Register<CleanFlash>("CleanFlash")
        .Field("seconds", &CleanFlash::seconds)
        .Field("peak", &CleanFlash::peak)
        .Field("rise", &CleanFlash::rise)
        .Check([](CleanFlash& f) -> std::string {
            std::string why;
            // The negated comparisons here and below also catch NaN, which fails every comparison.
            // Each bad field gets its default, so PatchAlpha never divides by zero with checked
            // values.
            if (!(f.seconds > 0)) {
                why = "seconds must be above 0, using 1.2";
                f.seconds = 1.2f;
            }
            if (!(f.rise >= 0 && f.rise < 1)) {
                why += std::string(why.empty() ? "" : "; ") + "rise must be 0 to below 1, using 0.12";
                f.rise = 0.12f;
            }
            if (!(f.peak >= 0 && f.peak <= 1)) {
                why += std::string(why.empty() ? "" : "; ") + "peak must be 0 to 1, using 0.85";
                f.peak = 0.85f;
            }
            return why;
        });
}

CleanFlash* CleanFlash::At(const engine::Transform& stain) {
    engine::GameObject* go = InstantiateMgr::Instance().GetObject("Particle", "Clean", stain.Position());
    if (!go) return nullptr;
    engine::Transform& t = go->GetTransform();
    t.SetRotation(stain.Rotation());
    t.SetLocalScale(stain.LossyScale());
    auto* flash = go->GetComponent<CleanFlash>();
    if (!flash) flash = go->AddComponent<CleanFlash>();
    // PatchAlpha(0) is 0, so the patch starts invisible instead of showing the material's own
    // alpha until the first Update.
    if (engine::Transform* patch = t.Find("Patch"))
        if (auto* r = patch->GetGameObject().GetComponent<engine::MeshRenderer>())
            r->GetMaterial().color.a = flash->PatchAlpha(0);
    return flash;
}

float CleanFlash::PatchAlpha(float t) const {
    const float k = seconds > 0 ? t / seconds : 1.0f;
    if (k <= 0) return 0;
    if (k >= 1) return 0;
    // With the defaults, 0.072 s gives k = 0.06 and alpha 0.85 * 0.06 / 0.12 = 0.425. At 0.672 s,
    // k = 0.56 and fall = 0.44 / 0.88 = 0.5, so alpha is 0.85 * 0.25 = 0.2125. A rise of 0 skips
    // this line, as k is above 0 here.
    if (k < rise) return peak * k / rise;
    const float fall = (1.0f - k) / (1.0f - rise);
    return peak * fall * fall;
}

void CleanFlash::Update() {
    clock += engine::Time::DeltaTime();
    engine::Transform& t = GetGameObject().GetTransform();
    engine::Transform* patch = t.Find("Patch");
    if (patch && patch->GetGameObject().ActiveSelf()) {
        if (auto* r = patch->GetGameObject().GetComponent<engine::MeshRenderer>())
            r->GetMaterial().color.a = PatchAlpha(clock);
        if (clock >= seconds) patch->GetGameObject().SetActive(false);
    }
    if (clock < seconds || leaving) return;
    const engine::Transform* sparkle = t.Find("Sparkle");
    const auto* ps = sparkle ? sparkle->GetGameObject().GetComponent<engine::ParticleSystem>() : nullptr;
    // Without a sparkle or its particle system there is nothing to wait for, and the object goes
    // as soon as the time is up.
    if (ps && ps->IsAlive()) return;
    // Keeps a later Update from asking for the destruction again.
    leaving = true;
    engine::World::Get().Destroy(&GetGameObject());
}

}  // namespace scour
