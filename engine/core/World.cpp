#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Every GameObject, live or template, until it is destroyed.
std::unordered_map<const GameObject*, std::unique_ptr<GameObject>>& Owned() {
    static auto* m = new std::unordered_map<const GameObject*, std::unique_ptr<GameObject>>;
    return *m;
}
}  // namespace

World& World::Get() {
    static World* w = new World;  // objects may still be referenced by singletons at exit
    return *w;
}

void World::SafeCall(Component& c, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(c.TypeName() + "." + what + ": " + e.what());
    } catch (...) {
        Log::Error(c.TypeName() + "." + what + ": unknown failure");
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateDetached(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), false));
    GameObject* p = go.get();
    Owned().emplace(p, std::move(go));
    return p;
}

void World::MakeLive(GameObject& root, int scene) {
    MakeLive(std::vector<GameObject*>{&root}, scene);
}

void World::MakeLive(const std::vector<GameObject*>& roots, int scene) {
    for (GameObject* root : roots) {
        if (!root->GetTransform().Parent()) root->scene = scene;
        Register(*root);
    }
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* root = r.Get(); root && root->ActiveInHierarchy()) Activate(*root);
}

void World::Register(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->live) continue;
        go->live = true;
        go->worldIndex = objects.size();
        objects.push_back(go);
        for (auto& c : go->components) {
            if (c.get() == go->transform) continue;
            c->worldIndex = behaviours.size();
            behaviours.push_back(c.get());
        }
        for (Transform* ch : go->transform->Children()) stack.push_back(&ch->GetGameObject());
    }
}

std::vector<GameObject*> World::RootObjects(int scene) const {
    std::vector<GameObject*> out;
    for (GameObject* go : objects)
        if (go && !go->transform->Parent() && go->scene == scene) out.push_back(go);
    return out;
}

GameObject* FindGameObject(std::string_view name) {
    for (GameObject* go : World::Get().LiveObjects())
        if (go && go->Name() == name && go->ActiveInHierarchy()) return go;
    return nullptr;
}

// ---------------------------------------------------------------- activation

void World::Activate(GameObject& go) {
    for (size_t i = 0; i < go.components.size(); ++i) {
        if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;  // a callback switched it off
        Component* c = go.components[i].get();
        if (c == go.transform) continue;
        if (!c->awoken) {
            c->awoken = true;
            SafeCall(*c, "Awake", [c] { c->Awake(); });
        }
        if (c->IsDestroyed() || i >= go.components.size() || go.components[i].get() != c) continue;
        if (c->enabled && !c->enabledCalled && go.ActiveInHierarchy()) {
            c->enabledCalled = true;
            SafeCall(*c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* ch : go.transform->Children()) kids.emplace_back(&ch->GetGameObject());
    for (auto& k : kids) {
        GameObject* child = k.Get();
        if (child && child->live && child->activeSelf && child->GetTransform().Parent() == go.transform)
            Activate(*child);
    }
}

void World::Deactivate(GameObject& go) {
    for (size_t i = 0; i < go.components.size(); ++i) {
        Component* c = go.components[i].get();
        if (c == go.transform || !c->enabledCalled) continue;
        c->enabledCalled = false;
        SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* ch : go.transform->Children()) kids.emplace_back(&ch->GetGameObject());
    for (auto& k : kids)
        if (GameObject* child = k.Get(); child && child->activeSelf) Deactivate(*child);
}

void World::OnComponentAdded(Component& c) {
    GameObject& go = *c.owner;
    c.worldIndex = behaviours.size();
    behaviours.push_back(&c);
    if (!go.ActiveInHierarchy()) return;
    c.awoken = true;
    SafeCall(c, "Awake", [&c] { c.Awake(); });
    if (!c.IsDestroyed() && c.enabled && !c.enabledCalled && go.ActiveInHierarchy()) {
        c.enabledCalled = true;
        SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void World::OnActiveChanged(GameObject& go, bool was) {
    const bool now = go.ActiveInHierarchy();
    if (!was && now) Activate(go);
    if (was && !now) Deactivate(go);
}

void World::OnParentChanged(GameObject& go, bool was) {
    if (!go.live) return;  // a clone being placed: MakeLive activates it
    OnActiveChanged(go, was);
}

void World::OnEnabledChanged(Component& c) {
    if (!c.owner->ActiveInHierarchy()) return;
    if (c.enabled && !c.enabledCalled) {
        if (!c.awoken) {
            c.awoken = true;
            SafeCall(c, "Awake", [&c] { c.Awake(); });
        }
        c.enabledCalled = true;
        SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!c.enabled && c.enabledCalled) {
        c.enabledCalled = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

// ---------------------------------------------------------------- frame

void World::UpdateComponents() {
    const size_t n = behaviours.size();  // components added during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (!c || c->started || !c->enabled || !c->owner->ActiveInHierarchy()) continue;
        c->started = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (!c || !c->started || !c->enabled || !c->owner->ActiveInHierarchy()) continue;
        SafeCall(*c, "Update", [c] { c->Update(); });
    }
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    pending.push_back({object->Handle(), Time::SecondsPrecise() + delaySeconds});
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("cannot destroy the Transform of " + c->GetGameObject().Name() +
                       ": destroy the GameObject");
            return;
        }
        DestroyComponent(*c);
    } else {
        Log::Error("cannot destroy the asset " + object->Name() + ": assets live for the whole run");
    }
}

void World::Bury(std::unique_ptr<Object> o) {
    graveyard.push_back(std::move(o));
}

void World::DestroyComponent(Component& c) {
    GameObject& go = *c.owner;
    if (c.enabledCalled) {
        c.enabledCalled = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.awoken) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (c.IsDestroyed()) return;
    RoutineScheduler::Get().StopAll(c.Handle());
    if (c.worldIndex != SIZE_MAX && c.worldIndex < behaviours.size() && behaviours[c.worldIndex] == &c) {
        behaviours[c.worldIndex] = nullptr;
        compactNeeded = true;
    }
    c.MarkDestroyed();
    auto it =
        std::find_if(go.components.begin(), go.components.end(), [&c](auto& p) { return p.get() == &c; });
    if (it != go.components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        go.components.erase(it);
        Bury(std::move(owned));
    }
}

void World::DestroyTree(GameObject& root) {
    if (root.destroying || root.IsDestroyed()) return;
    std::vector<GameObject*> all;  // parents before children
    root.VisitHierarchy(true, [&all](const GameObject& g) {
        all.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : all) g->destroying = true;
    if (root.live && root.ActiveInHierarchy()) Deactivate(root);
    for (GameObject* g : all) {
        if (!g->live) continue;
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (c != g->transform && c->awoken) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    root.transform->Detach();
    for (GameObject* g : all) {
        for (auto& c : g->components) {
            RoutineScheduler::Get().StopAll(c->Handle());
            if (c->worldIndex != SIZE_MAX && c->worldIndex < behaviours.size() &&
                behaviours[c->worldIndex] == c.get())
                behaviours[c->worldIndex] = nullptr;
            c->MarkDestroyed();
        }
        if (g->worldIndex != SIZE_MAX && g->worldIndex < objects.size() && objects[g->worldIndex] == g)
            objects[g->worldIndex] = nullptr;
        g->live = false;
        g->MarkDestroyed();
    }
    compactNeeded = true;
    // Children stay attached to their (dead) parents until freed, so nothing dangles in between.
    for (GameObject* g : all) {
        auto it = Owned().find(g);
        if (it != Owned().end()) {
            Bury(std::move(it->second));
            Owned().erase(it);
        }
    }
}

void World::EndOfFrame() {
    for (int round = 0; round < 8 && !pending.empty(); ++round) {
        const double now = Time::SecondsPrecise();
        std::vector<PendingDestroy> due;
        auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [now](const PendingDestroy& p) { return p.time > now + 1e-9; });
        due.assign(split, pending.end());
        pending.erase(split, pending.end());
        if (due.empty()) break;
        for (auto& p : due) DestroyImmediate(Object::Resolve(p.handle));
    }
    graveyard.clear();
    if (compactNeeded) {
        compactNeeded = false;
        objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->worldIndex = i;
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr), behaviours.end());
        for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->worldIndex = i;
    }
}

// ---------------------------------------------------------------- scenes

int World::CreateScene(const std::string& name) {
    const int h = nextScene++;
    scenes.push_back({h, name});
    activeScene = h;
    return h;
}

int World::ActiveScene() {
    if (activeScene < 0) CreateScene("Untitled");
    return activeScene;
}

const std::string& World::SceneName(int scene) const {
    static const std::string none;
    for (const auto& s : scenes)
        if (s.handle == scene) return s.name;
    return none;
}

std::vector<int> World::LoadedScenes() const {
    std::vector<int> out;
    for (const auto& s : scenes)
        if (s.handle != PERSISTENT_SCENE) out.push_back(s.handle);
    return out;
}

void World::UnloadScene(int scene) {
    assert(scene != PERSISTENT_SCENE && "the persistent scene is never unloaded");
    for (GameObject* go : RootObjects(scene)) DestroyImmediate(go);
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [scene](const SceneInfo& s) { return s.handle == scene; }),
                 scenes.end());
    if (activeScene == scene) activeScene = scenes.size() > 1 ? scenes.back().handle : -1;
}

void World::MoveToScene(GameObject& root, int scene) {
    root.transform->Root().GetGameObject().scene = scene;
}

// ---------------------------------------------------------------- the object operations

namespace {
GameObject* CloneTree(const GameObject& src, std::unordered_map<Object*, Object*>& map, bool isRoot) {
    World& w = World::Get();
    GameObject* dst = w.CreateDetached(isRoot ? src.Name() + "(Clone)" : src.Name());
    map[const_cast<GameObject*>(&src)] = dst;
    map[&src.GetTransform()] = &dst->GetTransform();
    if (src.Tag() != "Untagged") dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    dst->SetActive(src.ActiveSelf());
    Transform& dt = dst->GetTransform();
    const Transform& st = src.GetTransform();
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    for (const auto& c : src.Components()) {
        if (c.get() == &st) continue;
        std::unique_ptr<Component> copy = ComponentRegistry::Clone(*c);
        if (!copy) {
            Log::Error("cannot clone " + c->TypeName() + " on " + src.Name() +
                       ": the type is not registered");
            continue;
        }
        map[c.get()] = copy.get();
        dst->AddComponent(std::move(copy));
    }
    for (Transform* ch : st.Children()) {
        GameObject* kid = CloneTree(ch->GetGameObject(), map, false);
        kid->GetTransform().SetParent(&dt, false);
    }
    return dst;
}
}  // namespace

namespace {
// A detached copy of `original` whose references into its own hierarchy point at the copy.
GameObject* CloneWithRefs(const GameObject& original) {
    assert(!original.IsDestroyed() && "Instantiate of a destroyed object");
    std::unordered_map<Object*, Object*> map;
    GameObject* clone = CloneTree(original, map, true);
    const ObjectRemap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (const ComponentType* t = ComponentRegistry::Of(*c))
                for (const auto& f : t->fields)
                    if (f.remap) f.remap(*c, remap);
    return clone;
}
}  // namespace

GameObject* CloneDetached(const GameObject& original) {
    return CloneWithRefs(original);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* clone = CloneWithRefs(original);
    World& w = World::Get();
    Transform& ct = clone->GetTransform();
    if (parent) {
        ct.SetParent(parent, false);
        if (worldPositionStays) {
            const Transform& ot = original.GetTransform();
            ct.SetPosition(ot.Position());
            ct.SetRotation(ot.Rotation());
        }
    }
    w.MakeLive(*clone, parent ? parent->GetGameObject().SceneHandle() : w.ActiveScene());
    return clone;
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    GameObject* clone = CloneWithRefs(original);
    World& w = World::Get();
    Transform& ct = clone->GetTransform();
    if (parent) ct.SetParent(parent, false);
    // Placed before going live, so that Awake sees the final position.
    ct.SetPosition(position);
    ct.SetRotation(rotation);
    w.MakeLive(*clone, parent ? parent->GetGameObject().SceneHandle() : w.ActiveScene());
    return clone;
}

void Destroy(Object* object, float delaySeconds) {
    World::Get().Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    World::Get().DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject& go) {
    World::Get().MoveToScene(go, World::PERSISTENT_SCENE);
}

}  // namespace engine
