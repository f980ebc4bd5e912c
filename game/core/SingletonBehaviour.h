#pragma once
// A component with one instance in the running world, found in the loaded scenes or created on a new object
// named after the class. A second component of the class destroys itself together with its object.
#include "engine/core/GameObject.h"
#include "engine/object/TypeName.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace scour {

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    static T& Instance() {
        if (!_Instance) _Instance = engine::FindObjectOfType<T>();
        if (!_Instance) {
            // The new component's own creation step finds itself through the look-up above and survives.
            engine::GameObject* go = engine::GameObject::Create(engine::TypeNameOf<T>());
            T* created = go->AddComponent<T>();
            if (!_Instance) _Instance = created;
        }
        return *_Instance.Get();
    }

  protected:
    // The creation step: subclasses that add to it call this first and stop when it returns false.
    void Awake() override { KeepAsInstance(); }

    // Applies the duplicate rule; false when this component was a duplicate and is gone now.
    bool KeepAsInstance() {
        T& instance = Instance();
        if (static_cast<engine::Component*>(&instance) == this) return true;
        engine::DestroyImmediate(&GetGameObject());
        engine::Log::Warning("has instance destory " + engine::TypeNameOf<T>());
        return false;
    }

  private:
    static inline engine::Ref<T> _Instance;
};

}  // namespace scour
