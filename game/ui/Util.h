#pragma once
// Helpers for scene objects: find a component by child path, attach a component only when missing,
// replace one coordinate of a position or rotation, set a picture from an atlas, and add or remove
// the listeners of an event trigger.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scour {

class Util {
  public:
    // The component T of the object at the child path below `_obj` ("Root/Up"); null when the path or
    // the component is missing. Logs nothing.
    template <class T>
    static T* GetChildControl(const engine::GameObject* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        engine::Transform* t = _obj->GetTransform().Find(_target);
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return &t->GetGameObject();
        else
            return t->GetGameObject().GetComponent<T>();
    }

    template <class T>
    static T* AddMissingComponent(engine::GameObject& go) {
        if (T* t = go.GetComponent<T>()) return t;
        return go.AddComponent<T>();
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* _comp) {
        return _comp ? AddMissingComponent<T>(_comp->GetGameObject()) : nullptr;
    }

    static void SetPosX(engine::Transform& trans, float x);
    static void SetPosY(engine::Transform& trans, float y);
    static void SetPosZ(engine::Transform& trans, float z);
    static void SetRotX(engine::GameObject& go, float angle);
    static void SetRotY(engine::GameObject& go, float angle);
    static void SetRotZ(engine::GameObject& go, float angle);
    static void SetScale(engine::Transform& trans, float scale);
    // Lays entry `index` of a list out in a grid: at `prefab`'s place, moved right by its column and
    // down by its row (each a prefab's size plus `gap`). Both must carry a RectTransform.
    static void PlaceInGrid(engine::GameObject& entry, const engine::GameObject& prefab, size_t index,
                            int columns, float gap);

    // Widgets: each does nothing when the element is missing.
    // The number in its default text form ("0.5", "3", "1E+10" as the number formatting gives it).
    static void SetText(engine::Text* text, float str);
    // Year, month and day as "{0}-{1}-{2}" without leading zeros ("2024-3-7").
    static void SetText(engine::Text* text, int year, int month, int day);
    // Keeps the colour and replaces its alpha.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Takes red, green and blue from `color` and keeps the element's alpha.
    static void SetRGB(engine::Graphic* graphic, const engine::Color& color);

    // The sprite "Atlas/<atlasName>/<spriteName>". A missing one logs "Sprite is null <atlas>/<name>"
    // (after the loader's own line) and clears the picture. With setNative the image's rectangle
    // takes the sprite's size in pixels (its anchors drawn together, so that the size is exact); a
    // missing sprite leaves the size alone.
    static void SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative);
    static void SetSprite(engine::SpriteRenderer* spriteRenderer, const std::string& spriteName,
                          const std::string& atlasName);
    // A picture tinted `color`: the sprite of the asset path `spritePath` ("textures/Sponge/Dots"), or
    // a plain rectangle of the colour for an empty path.
    static void SetPicture(engine::Image* image, const engine::Color& color, const std::string& spritePath);

    // Adds `action` to the trigger's entry for `eventType`, appending the entry when there is none.
    // The id removes it again; 0 (nothing added) for a missing trigger or an empty action.
    static engine::ListenerId AddListener(engine::EventTrigger* eventTrigger,
                                          engine::EventTriggerType eventType,
                                          engine::TriggerEvent::Action action);
    // A member of a receiver: Util::AddListener<&BagWindow::OnDragItem>(trigger, type, this).
    template <auto Method, class C>
    static void AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                            C* receiver) {
        if (eventTrigger) eventTrigger->EntryFor(eventType).callback.AddListener<Method>(receiver);
    }
    // Removes the action from the entry for `eventType`; false when the trigger, the entry or the
    // action is not there.
    static bool RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                               engine::ListenerId action);
    template <auto Method, class C>
    static bool RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                               C* receiver) {
        engine::EventTrigger::Entry* entry = eventTrigger ? eventTrigger->FindEntry(eventType) : nullptr;
        return entry && entry->callback.RemoveListener<Method>(receiver);
    }
};

}  // namespace scour
