#pragma once
// Helpers for scene objects: find a component by child path, attach a component only when missing,
// and replace one coordinate of a position or rotation.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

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
};

}  // namespace scour
