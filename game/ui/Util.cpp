/*
 * Small static helpers that change scene objects and widgets in place. The position and rotation
 * setters read the whole vector, replace one axis and write it back, so the other two axes keep
 * their values. The widget and listener helpers check their pointer first and return quietly when
 * it is null, while a sprite missing from an atlas is logged in LoadSprite. Nothing here keeps
 * state between calls.
 */
#include "game/ui/Util.h"

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/resources/LocalAssetMgr.h"

namespace scour {
namespace {
void SetPosAxis(engine::Transform& t, int axis, float v) {
    engine::Vec3 p = t.LocalPosition();
    p[axis] = v;
    t.SetLocalPosition(p);
}
engine::Sprite* LoadSprite(const std::string& spriteName, const std::string& atlasName) {
    engine::Sprite* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) engine::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    return sprite;
}
void SetRotAxis(engine::GameObject& go, int axis, float v) {
    engine::Transform& t = go.GetTransform();
    engine::Vec3 e = t.LocalEulerAngles();
    e[axis] = v;
    t.SetLocalEulerAngles(e);
}
}  // namespace

void Util::SetPosX(engine::Transform& trans, float x) {
    SetPosAxis(trans, 0, x);
}
void Util::SetPosY(engine::Transform& trans, float y) {
    SetPosAxis(trans, 1, y);
}
void Util::SetPosZ(engine::Transform& trans, float z) {
    SetPosAxis(trans, 2, z);
}
void Util::SetRotX(engine::GameObject& go, float angle) {
    SetRotAxis(go, 0, angle);
}
void Util::SetRotY(engine::GameObject& go, float angle) {
    SetRotAxis(go, 1, angle);
}
void Util::SetRotZ(engine::GameObject& go, float angle) {
    SetRotAxis(go, 2, angle);
}
void Util::SetScale(engine::Transform& trans, float scale) {
    trans.SetLocalScale(engine::Vec3(scale));
}

// Writes the shortest digits that read back as the same float: 0.1f gives "0.1", not
// "0.100000001".
void Util::SetText(engine::Text* text, float str) {
    if (text) text->SetText(fmt::format("{}", str));
}

void Util::SetText(engine::Text* text, int year, int month, int day) {
    if (text) text->SetText(fmt::format("{0}-{1}-{2}", year, month, day));
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (!graphic) return;
    engine::Color c = graphic->GetColor();
    c.a = a;
    graphic->SetColor(c);
}

// color.a is ignored: a graphic at alpha 0.5 given an opaque red stays half transparent.
void Util::SetRGB(engine::Graphic* graphic, const engine::Color& color) {
    if (!graphic) return;
    graphic->SetColor(engine::Color(color.r, color.g, color.b, graphic->GetColor().a));
}

void Util::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    engine::Sprite* sprite = LoadSprite(spriteName, atlasName);
    image->SetSprite(sprite);
    if (!setNative || !sprite) return;
    if (engine::RectTransform* rt = image->GetRectTransform()) {
        // SizeDelta is added to the span between the anchors, so that span must be zero first:
        // stretched across an 800 wide parent, a 64 wide sprite would come out 864 wide.
        rt->SetAnchorMax(rt->AnchorMin());
        rt->SetSizeDelta(sprite->Size());
    }
}

void Util::SetPicture(engine::Image* image, const engine::Color& color, const std::string& spritePath) {
    if (!image) return;
    image->SetColor(color);
    image->SetSprite(spritePath.empty() ? nullptr : engine::AssetStore::Get().LoadSprite(spritePath));
}

void Util::SetSprite(engine::SpriteRenderer* spriteRenderer, const std::string& spriteName,
                     const std::string& atlasName) {
    if (!spriteRenderer) return;
    spriteRenderer->SetSprite(LoadSprite(spriteName, atlasName));
}

engine::ListenerId Util::AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                                     engine::TriggerEvent::Action action) {
    // Checked before EntryFor, which would append an entry for the event type even though no
    // action follows.
    if (!eventTrigger || !action) return 0;
    return eventTrigger->EntryFor(eventType).callback.AddListener(std::move(action));
}

bool Util::RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                          engine::ListenerId action) {
    // FindEntry is used rather than EntryFor, so a removal for an event type without an entry adds
    // none.
    engine::EventTrigger::Entry* entry = eventTrigger ? eventTrigger->FindEntry(eventType) : nullptr;
    return entry && entry->callback.RemoveListener(action);
}

void Util::PlaceInGrid(engine::GameObject& entry, const engine::GameObject& prefab, size_t index, int columns,
                       float gap) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&entry.GetTransform());
    const auto* from = dynamic_cast<const engine::RectTransform*>(&prefab.GetTransform());
    // A column count below 1 has to stop here: 0 would divide by zero below, and a negative one
    // would become a huge size_t.
    if (!rect || !from || columns < 1) return;
    const engine::Vec2 size = from->SizeDelta();
    // With 4 columns, index 6 lands in column 2 of row 1; for a 100 by 50 prefab and a gap of 10
    // the offset is (220, -60), negative y being down.
    const float col = static_cast<float>(index % static_cast<size_t>(columns));
    const float row = static_cast<float>(index / static_cast<size_t>(columns));
    rect->SetAnchoredPosition(from->AnchoredPosition() +
                              engine::Vec2(col * (size.x + gap), -row * (size.y + gap)));
}

}  // namespace scour
