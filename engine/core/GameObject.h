#pragma once
// A named object of a scene: tag, layer, active flag, a Transform and ordered components.
// GameObjects are owned by the World; keep Ref<GameObject>, never raw pointers, across frames.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class Component;
class Transform;

class GameObject final : public Object {
  public:
    // A new, active, empty object at the top level of the active scene, with a Transform of type T
    // (a UI object takes a rectangle transform).
    static GameObject* Create(std::string name = "GameObject");
    template <class T>
    static GameObject* Create(std::string name) {
        static_assert(std::is_base_of_v<Transform, T>, "Create<T>: T must be a Transform");
        return CreateWith(std::move(name), std::make_unique<T>());
    }

    Transform& GetTransform() const { return *transform; }

    const std::string& Tag() const { return tag; }
    void SetTag(const std::string& value);  // must be a tag of assets/settings/tags.json
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // The scene this object belongs to (its root's); -1 for templates, which belong to no scene.
    int SceneHandle() const;
    // False for templates and objects being built: they get no lifecycle calls.
    bool IsLive() const { return live; }
    // Destroyed, or inside its destruction (its OnDestroy callbacks are running).
    bool IsDying() const { return destroying || IsDestroyed(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Visits this object and its descendants depth first until `visit` returns false.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    ~GameObject() override;

  private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, bool live, std::unique_ptr<Transform> transform);
    static GameObject* CreateWith(std::string name, std::unique_ptr<Transform> transform);

    Transform* transform = nullptr;  // components[0]
    std::vector<std::unique_ptr<Component>> components;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool live = false;
    bool destroying = false;
    int scene = -1;  // meaningful on roots
    size_t worldIndex = SIZE_MAX;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
}  // namespace engine
