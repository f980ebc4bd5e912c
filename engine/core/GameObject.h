#pragma once
// A named object of a scene: tag, layer, active flag, a Transform and ordered components.
// GameObjects are owned by the World; keep Ref<GameObject>, never raw pointers, across frames.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;

class GameObject final : public Object {
  public:
    // A new, active, empty object at the top level of the active scene.
    static GameObject* Create(std::string name = "GameObject");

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
    GameObject(std::string name, bool live);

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
