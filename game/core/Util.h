#pragma once
// Helpers for scene objects: find a component by child path, attach a component only when missing,
// and replace one coordinate of a position or rotation.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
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

    // Widgets: each does nothing when the element is missing.
    // The number in its default text form ("0.5", "3", "1E+10" as the number formatting gives it).
    static void SetText(engine::Text* text, float str);
    // Year, month and day as "{0}-{1}-{2}" without leading zeros ("2024-3-7").
    static void SetText(engine::Text* text, int year, int month, int day);
    // Keeps the colour and replaces its alpha.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Takes red, green and blue from `color` and keeps the element's alpha.
    static void SetRGB(engine::Graphic* graphic, const engine::Color& color);
};

}  // namespace scour
