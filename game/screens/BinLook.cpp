/*
 * Moves the bin and the pictures thrown into it by following the progress of the Animator on the
 * same object. Update turns the state's normalized time into a bin pose (At) and a picture drop
 * (DropAt), both pure functions of that time and the tuning fields. It then applies them relative
 * to the rest places that Find recorded, and writes just what differs from the values last
 * written.
 */
#include "game/screens/BinLook.h"

#include <algorithm>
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
// The bin's mouth, this far above the middle of the bin's root (canvas units).
constexpr float MOUTH_RISE = 20.0f;
}

// The strings are the keys under which the component's JSON sets these fields, so renaming one
// breaks the files that use it.
void BinLook::Register() {
    engine::ComponentRegistry::Register<BinLook>("BinLook")
        .Field("lidShut", &BinLook::lidShut)
        .Field("lidOpen", &BinLook::lidOpen)
        .Field("hop", &BinLook::hop)
        .Field("squash", &BinLook::squash)
        .Field("shutAt", &BinLook::shutAt)
        .Field("dropEnd", &BinLook::dropEnd)
        .Field("fadeEnd", &BinLook::fadeEnd);
}

// With the default fields, k = 0.25 is the top of the first hop: rise 12 x 1 x 0.75 = 9 and scale
// (0.91, 1.09), stretched tall. At k = 0.5 the bin lands: rise 0 and scale (1.06, 0.94). The
// second top, at k = 0.75, reaches 3.
BinLook::Pose BinLook::At(float k) const {
    Pose p;
    // Written as a negated range so that a NaN also gives the rest pose. Both ends count as rest,
    // so a throw that has run out leaves the bin in place.
    if (!(k > 0 && k < 1)) return p;
    // Two hops, the second lower; each lands squashed (wide and low) and springs back.
    const float wave = std::sin(2.0f * PI * k);
    const float fade = 1.0f - k;
    p.rise = hop * std::abs(wave) * fade;
    // Twice the frequency of the hop's wave, so the squash peaks at the landings and turns into a
    // stretch at the tops.
    const float s = squash * std::cos(4.0f * PI * k) * fade;
    p.scale = {1.0f + s, 1.0f - s};
    p.open = k < shutAt;
    return p;
}

// With the defaults, k = 0.275 is half of the fall: d.t = 0.25, scale 0.875, fully visible. At k =
// 0.625 the picture is in the mouth at half size with alpha 0.075 / 0.15 = 0.5.
BinLook::Drop BinLook::DropAt(float k) const {
    Drop d;
    if (!(k > 0 && k < fadeEnd)) return d;
    // The lower bound keeps a `dropEnd` of 0 from dividing by zero; the picture is then at the
    // mouth at once.
    const float t = std::clamp(k / std::max(dropEnd, 1e-3f), 0.0f, 1.0f);
    d.t = t * t;  // falling: slow from its place, fast into the mouth
    d.scale = 1.0f - 0.5f * d.t;
    d.alpha = k <= dropEnd ? 1.0f : std::clamp((fadeEnd - k) / std::max(fadeEnd - dropEnd, 1e-3f), 0.0f, 1.0f);
    return d;
}

// Searches once, on the first Update, so the children must exist by then. `looked` is set before
// the search, which limits the error to one line instead of one a frame.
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
    // These two are optional: one that is not found stays an empty reference, and Update passes
    // over it.
    const char* thrownNames[2] = {"Image", "Image1"};
    for (int i = 0; i < 2; ++i)
        if (engine::Transform* t = GetGameObject().GetTransform().Find(thrownNames[i]))
            if (auto* im = t->GetGameObject().GetComponent<engine::Image>()) {
                thrown[i] = engine::Ref<engine::Image>(im);
                thrownRest[i] = t->LocalPosition();
            }
    bin = engine::Ref<engine::Transform>(b);
    lid = engine::Ref<engine::Image>(image);
    // Update adds its offsets to this recorded rest, not to the current place, so repeated throws
    // do not make the bin drift.
    restPosition = b->LocalPosition();
    restScale = b->LocalScale();
    return true;
}

// A missing animator or a state without a length counts as progress 0, which At and DropAt both
// turn into rest.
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
    // The thrown pictures: the first in any throw, the second only in a throw of two.
    const float k = info.length > 0 ? info.normalizedTime : 0.0f;
    const engine::Vec3 mouth(0.0f, MOUTH_RISE, 0.0f);  // on the root, as the thrown pictures are
    for (int i = 0; i < 2; ++i) {
        engine::Image* im = thrown[i].Get();
        if (!im) continue;
        const bool thrownNow = i == 0 || (anim && anim->IsInState("Two"));
        const Drop d = thrownNow ? DropAt(k) : Drop{};
        // `dropShown` starts as the unseen drop, so until the first throw a picture keeps the
        // colour and place the layout gave it.
        if (d == dropShown[i]) continue;
        dropShown[i] = d;
        engine::Color c = im->GetColor();
        c.a = im->GetSprite() ? d.alpha : 0.0f;
        im->SetColor(c);
        engine::Transform& t = im->GetTransform();
        t.SetLocalPosition(glm::mix(thrownRest[i], mouth, d.t));
        t.SetLocalScale(engine::Vec3(d.scale, d.scale, 1.0f));
    }
    // The picture is loaded when the lid flips, not every frame. `shownOpen` changes before the
    // load, so a missing file is tried once per flip.
    if (pose.open != shownOpen && lid) {
        shownOpen = pose.open;
        if (engine::Sprite* s = engine::AssetStore::Get().LoadSprite(shownOpen ? lidOpen : lidShut))
            lid->SetSprite(s);
    }
}

}  // namespace scour
