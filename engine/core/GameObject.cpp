/*
 * Keeps an object's own state and its component list in step, and hands lifecycle work to the
 * World only when the object is live. Creation goes through a detached object that the World then
 * makes live in the active scene. The effective active state and the scene are worked out through
 * the Transform chain, so both follow a change of parent without being updated here.
 */
#include "engine/core/GameObject.h"

#include "engine/log/Assert.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(std::string name, bool isLive, std::unique_ptr<Transform> t)
    : Object(std::move(name)), live(isLive) {
    if (!t) t = std::make_unique<Transform>();
    // Taken before the move below empties t. The list is still empty, so the Transform lands at
    // index 0.
    transform = t.get();
    t->owner = this;
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return CreateWith(std::move(name), nullptr);
}

GameObject* GameObject::CreateWith(std::string name, std::unique_ptr<Transform> transform) {
    World& w = World::Get();
    GameObject* go = w.CreateDetached(std::move(name), std::move(transform));
    w.MakeLive(*go, w.ActiveScene());
    return go;
}

void GameObject::SetTag(const std::string& value) {
    if (!TagsAndLayers::IsTag(value)) {
        Log::Error("tag \"" + value + "\" is not defined in settings/tags (object " + Name() + ")");
        return;
    }
    tag = value;
}

void GameObject::SetLayer(int value) {
    SCOUR_ASSERT(value >= 0 && value < 32, "layers are numbered 0 to 31");
    // Tested again so that an out-of-range value is dropped even where the assertion lets
    // execution continue.
    if (value >= 0 && value < 32) layer = value;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Read before the flag changes, because the World is given the old effective state: under an
    // inactive parent it is false whatever this flag held.
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    if (live) World::Get().OnActiveChanged(*this, was);
}

int GameObject::SceneHandle() const {
    return transform->Root().GetGameObject().scene;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    SCOUR_ASSERT(component, "AddComponent needs a component");
    if (!component) return nullptr;
    SCOUR_ASSERT(!component->owner, "a component can be added to one GameObject only");
    SCOUR_ASSERT(!dynamic_cast<Transform*>(component.get()), "every GameObject already has its Transform");
    // A refused component is destroyed with the by-value pointer, so the caller gets null and must
    // not keep an earlier raw pointer to it.
    if (component->owner || dynamic_cast<Transform*>(component.get())) return nullptr;
    if (IsDestroyed() || destroying) {
        // A callback kept adding to an object that is being destroyed: the component goes with it.
        Log::Error("cannot add " + component->TypeName() + " to " + Name() + ": the object is destroyed");
        return nullptr;
    }
    component->owner = this;
    components.push_back(std::move(component));
    Component* c = components.back().get();
    if (live) World::Get().OnComponentAdded(*c);
    return c;
}

void GameObject::VisitHierarchy(bool includeInactive,
                                const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Children are pushed only after this test, so skipping an object leaves out its whole
        // subtree.
        if (go->IsDestroyed() || (!includeInactive && !go->activeSelf)) continue;
        if (!visit(*go)) return;
        const auto& ch = go->transform->Children();
        // Pushed in reverse because the stack pops the last entry first: children A and B are
        // visited as A, A's descendants, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
}

}  // namespace engine
