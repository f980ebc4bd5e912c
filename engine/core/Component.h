#pragma once
// A component lives on a GameObject and receives the lifecycle calls of the frame loop:
// Awake (when first active), OnEnable/OnDisable (with activation), Start (before its first Update),
// Update (every frame while active and enabled), OnDestroy, and trigger callbacks from physics.
#include <string>
#include <string_view>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const;
    Transform& GetTransform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines hosted by this component; they stop when it is destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const Routine& routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // The registered type name (or the C++ type name), for error lines.
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // The application went to the background (true) or came back (false); to components taking part.
    virtual void OnApplicationPause(bool pause) { (void)pause; }

  private:
    friend class GameObject;
    friend class World;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;
    size_t worldIndex = SIZE_MAX;  // slot in the world's update list; SIZE_MAX when not live
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
}  // namespace engine
