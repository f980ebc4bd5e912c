/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, Update,
 * OnDisable and OnDestroy. An object begins detached, held only in the owning map; MakeLive enters
 * its tree in the object and behaviour lists and then activates it. Destruction runs the
 * callbacks, empties the list slots and moves the memory to a graveyard, which EndOfFrame frees
 * before it closes the gaps. Callbacks may therefore add or destroy things while the lists are
 * being walked by index. Listeners hear of component changes along the way, and cloning builds
 * detached trees that go live last.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/base/RuntimeContext.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

World& World::Get() {
    return *Ctx().world;
}

World::~World() {
    // Live objects first, with their callbacks, while everything they may call is still there.
    std::vector<Ref<GameObject>> roots;
    // Held by Ref because the callbacks of one root may destroy another before its turn.
    for (GameObject* go : objects)
        if (go && !go->GetTransform().Parent()) roots.emplace_back(go);
    for (auto& r : roots) DestroyImmediate(r.Get());
    graveyard.clear();
    // Then the templates and anything never made live; nothing calls into them any more.
    owned.clear();
    graveyard.clear();
}

void World::AddListener(ComponentListener& listener, ComponentFilter filter) {
    SCOUR_ASSERT(filter, "AddListener needs a filter: IsComponentOf<T>");
    // One entry per watched type: a listener with two matching filters hears an event twice.
    // Components already in the world are not announced to a newcomer.
    listeners.push_back({&listener, filter});
}

void World::RemoveListener(ComponentListener& listener) {
    std::erase_if(listeners, [&listener](const Listener& l) { return l.listener == &listener; });
}

void World::Notify(Component& c, ComponentEvent e) {
    if (listeners.empty()) return;
    // A depth count, not a flag, since an event may set off another. CreateDetached and
    // DestroyImmediate assert that it is zero.
    ++notifying;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i].filter(c)) listeners[i].listener->OnComponentEvent(c, e);
    --notifying;
}

void World::CallOnEnable(Component& c) {
    // Set before the callback, so that a component switching itself off inside OnEnable is seen as
    // enabled and gets its OnDisable. The check below then keeps Enabled from the listeners, who
    // have already heard Disabled.
    c.enabledCalled = true;
    SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    if (!c.IsDestroyed() && c.enabledCalled) Notify(c, ComponentEvent::Enabled);
}

void World::CallOnDisable(Component& c) {
    // Cleared first, so that a nested change made by a listener or by OnDisable does not run the
    // callback a second time.
    c.enabledCalled = false;
    Notify(c, ComponentEvent::Disabled);
    SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::CallFailed(Component& c, const char* what, const char* message) {
    Log::Error(c.TypeName() + "." + what + ": " + message);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateDetached(std::string name, std::unique_ptr<Transform> transform) {
    SCOUR_ASSERT(notifying == 0, "a component listener made an object while it was told of a component");
    // The map owns the object from here on, but it is in neither the object nor the behaviour
    // list, so it gets no callbacks until MakeLive.
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), false, std::move(transform)));
    GameObject* p = go.get();
    owned.emplace(p, std::move(go));
    return p;
}

void World::MakeLive(GameObject& root, int scene) {
    MakeLive(std::vector<GameObject*>{&root}, scene);
}

void World::MakeLive(const std::vector<GameObject*>& roots, int scene) {
    // All trees are registered before any is activated, so an Awake can already find objects of
    // the other roots. Only top-level objects are given the scene here.
    for (GameObject* root : roots) {
        if (!root->GetTransform().Parent()) root->scene = scene;
        Register(*root);
    }
    // An Awake may destroy a root further down the list; its Ref then yields null and it is passed
    // over.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* root = r.Get(); root && root->ActiveInHierarchy()) Activate(*root);
}

void World::Register(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // A live object is skipped together with everything below it, so registering twice adds no
        // second entry.
        if (go->live) continue;
        go->live = true;
        // The slot number lets destruction clear the entry without a search. It holds until
        // EndOfFrame compacts the lists and renumbers.
        go->worldIndex = objects.size();
        objects.push_back(go);
        for (auto& c : go->components) {
            // Transforms are announced to listeners but kept out of the behaviour list, so the
            // Start and Update passes do not meet them.
            if (c.get() != go->transform) {
                c->worldIndex = behaviours.size();
                behaviours.push_back(c.get());
            }
            Notify(*c, ComponentEvent::Added);
        }
        // The stack hands back the last child first: a root with children A and B is entered as
        // root, B, A, and updates follow that order.
        for (Transform* ch : go->transform->Children()) stack.push_back(&ch->GetGameObject());
    }
}

std::vector<GameObject*> World::RootObjects(int scene) const {
    std::vector<GameObject*> out;
    // Null entries are objects destroyed since the last compaction. The result is a separate list,
    // so callers may destroy what is in it while they walk it.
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
    // By index, with the size read anew each time, because callbacks may add components to this
    // object.
    for (size_t i = 0; i < go.components.size(); ++i) {
        if (!go.ActiveInHierarchy() || go.IsDestroyed()) return;  // a callback switched it off
        Component* c = go.components[i].get();
        if (c == go.transform) continue;
        // Awake runs once in a component's life, and also for a disabled component on an active
        // object; only OnEnable waits for the enabled flag.
        if (!c->awoken) {
            c->awoken = true;
            SafeCall(*c, "Awake", [c] { c->Awake(); });
        }
        if (c->IsDestroyed() || i >= go.components.size() || go.components[i].get() != c) continue;
        if (c->enabled && !c->enabledCalled && go.ActiveInHierarchy()) CallOnEnable(*c);
    }
    // Children follow after their parent's own components. The list is a snapshot, so each child
    // is checked again: a callback may have destroyed it, switched it off or moved it elsewhere.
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
        // Goes by whether OnEnable was called, not by the enabled flag, so each OnDisable answers
        // an earlier OnEnable.
        if (c == go.transform || !c->enabledCalled) continue;
        CallOnDisable(*c);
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
    Notify(c, ComponentEvent::Added);
    // On an inactive object the component waits; Activate wakes it when the object is switched on.
    if (!go.ActiveInHierarchy()) return;
    c.awoken = true;
    SafeCall(c, "Awake", [&c] { c.Awake(); });
    if (!c.IsDestroyed() && c.enabled && !c.enabledCalled && go.ActiveInHierarchy()) CallOnEnable(c);
}

void World::OnActiveChanged(GameObject& go, bool was) {
    // The caller notes the old state before its change. Both are the state in the hierarchy, so
    // switching on a child of an inactive parent calls nothing.
    const bool now = go.ActiveInHierarchy();
    if (!was && now) Activate(go);
    if (was && !now) Deactivate(go);
}

void World::OnParentChanged(GameObject& go, bool was) {
    if (!go.live) return;  // a clone being placed: MakeLive activates it
    OnActiveChanged(go, was);
}

void World::OnEnabledChanged(Component& c) {
    // Nothing to do on an inactive object: Activate looks at the enabled flag when its time comes.
    if (!c.owner->ActiveInHierarchy()) return;
    if (c.enabled && !c.enabledCalled) {
        // Happens when another component's callback enables this one before Activate has reached
        // it. Activate then finds awoken set and does not call Awake again.
        if (!c.awoken) {
            c.awoken = true;
            SafeCall(c, "Awake", [&c] { c.Awake(); });
        }
        CallOnEnable(c);
    } else if (!c.enabled && c.enabledCalled) {
        CallOnDisable(c);
    }
}

// ---------------------------------------------------------------- frame

void World::UpdateComponents() {
    const size_t n = behaviours.size();  // components added during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        // enabledCalled: enabled, on an active object, and told so (OnEnable ran): no walk up the parents.
        if (!c || c->started || !c->enabledCalled) continue;
        // Set before the call, so Start is not tried again next frame. The separate pass lets the
        // components due to start do so before the first Update below.
        c->started = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        // A component enabled after the first pass went by its slot has not started yet, so it
        // waits for the next frame. Slots are read afresh, since an Update may destroy a later
        // component.
        if (!c || !c->started || !c->enabledCalled) continue;
        SafeCall(*c, "Update", [c] { c->Update(); });
    }
}

void World::SendApplicationPause(bool pause) {
    const size_t n = behaviours.size();  // components added by a handler hear the next change
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (!c || !c->enabledCalled) continue;
        SafeCall(*c, "OnApplicationPause", [c, pause] { c->OnApplicationPause(pause); });
    }
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    // The handle is kept, not the pointer: if the object is destroyed some other way first, the
    // handle no longer resolves and the entry does nothing. Even with no delay, the destruction
    // waits for EndOfFrame.
    pending.push_back({object->Handle(), Time::SecondsPrecise() + delaySeconds});
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    SCOUR_ASSERT(notifying == 0, "a component listener destroyed an object while it was told of a component");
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
    // The memory stays until the graveyard is cleared, so a component may destroy itself or its
    // object in a callback and still return from it.
    graveyard.push_back(std::move(o));
}

void World::DestroyComponent(Component& c) {
    GameObject& go = *c.owner;
    if (c.enabledCalled) CallOnDisable(c);
    if (c.awoken) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    // OnDestroy may have destroyed the whole GameObject, in which case DestroyTree has already
    // done the rest.
    if (c.IsDestroyed()) return;
    if (go.live) Notify(c, ComponentEvent::Removed);
    RoutineScheduler::Get().StopAll(c.Handle());
    // SIZE_MAX marks a component that was never registered. The slot is emptied, not erased, as a
    // pass over the list may be under way and later indices must not shift.
    if (c.worldIndex != SIZE_MAX && c.worldIndex < behaviours.size() && behaviours[c.worldIndex] == &c) {
        behaviours[c.worldIndex] = nullptr;
        compactNeeded = true;
    }
    c.MarkDestroyed();
    auto it =
        std::find_if(go.components.begin(), go.components.end(), [&c](auto& p) { return p.get() == &c; });
    if (it != go.components.end()) {
        // Moved out before the erase, which would otherwise free the component while its callback
        // may still be on the stack.
        std::unique_ptr<Component> owned = std::move(*it);
        go.components.erase(it);
        Bury(std::move(owned));
    }
}

void World::DestroyTree(GameObject& root) {
    // A callback that destroys the same tree, or a part of it, ends here because the flag is set
    // on all its objects before the first callback.
    if (root.destroying || root.IsDestroyed()) return;
    std::vector<GameObject*> all;  // parents before children
    root.VisitHierarchy(true, [&all](const GameObject& g) {
        all.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    // From here on SetParent refuses to move these objects or to put others under them.
    for (GameObject* g : all) g->destroying = true;
    if (root.live && root.ActiveInHierarchy()) Deactivate(root);
    // The whole tree is still intact during these calls, so an OnDestroy can reach its parents,
    // children and sibling components. Objects that never went live get none.
    for (GameObject* g : all) {
        if (!g->live) continue;
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (c != g->transform && c->awoken) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (GameObject* g : all)
        if (g->live)
            for (auto& c : g->components)
                if (!c->IsDestroyed()) Notify(*c, ComponentEvent::Removed);
    // A surviving parent must drop the root from its child list before the memory goes.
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
        auto it = owned.find(g);
        if (it != owned.end()) {
            Bury(std::move(it->second));
            owned.erase(it);
        }
    }
}

void World::EndOfFrame() {
    // Callbacks may queue further objects, and another round takes those already due. The limit of
    // 8 ends a chain in which each destruction queues the next; what is left waits for the next
    // frame.
    for (int round = 0; round < 8 && !pending.empty(); ++round) {
        const double now = Time::SecondsPrecise();
        std::vector<PendingDestroy> due;
        // Moves the entries still to wait to the front and the due ones to the end, each group in
        // its old order. At time 10, entries for 9.5, 12 and 10 become 12 | 9.5, 10. The small
        // tolerance counts an entry for exactly now as due despite rounding.
        auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [now](const PendingDestroy& p) { return p.time > now + 1e-9; });
        // Copied out, because the callbacks run below may add to the pending list.
        due.assign(split, pending.end());
        pending.erase(split, pending.end());
        if (due.empty()) break;
        for (auto& p : due) DestroyImmediate(Object::Resolve(p.handle));
    }
    // Comes before the graveyard is cleared, while pointers a listener still holds to destroyed
    // components lead to existing memory.
    for (size_t i = 0; i < listeners.size(); ++i) {
        ComponentListener* l = listeners[i].listener;
        bool told = false;  // a listener of several types is told once
        for (size_t j = 0; j < i && !told; ++j) told = listeners[j].listener == l;
        if (!told) l->OnDestructionsDone();
    }
    graveyard.clear();
    // No pass is walking the lists at this point, so entries may shift. [A, null, B] becomes [A,
    // B], and B's index must change from 2 to 1 or a later destruction would miss its slot. The
    // order of the survivors is kept.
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
    // Handles count upwards and are not reused, so that of an unloaded scene does not come to mean
    // a newer one. The new scene becomes the active one.
    const int h = nextScene++;
    scenes.push_back({h, name});
    activeScene = h;
    return h;
}

int World::ActiveScene() {
    // Made on demand, so objects created before any scene is loaded have one to belong to.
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
    SCOUR_ASSERT(scene != PERSISTENT_SCENE, "the persistent scene is never unloaded");
    if (scene == PERSISTENT_SCENE) return;
    // If one root's callbacks destroy another, its pointer here stays readable in the graveyard
    // and DestroyImmediate skips it.
    for (GameObject* go : RootObjects(scene)) DestroyImmediate(go);
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(),
                                [scene](const SceneInfo& s) { return s.handle == scene; }),
                 scenes.end());
    // Falls back to the most recently created scene; with one entry or none left, no scene is
    // active.
    if (activeScene == scene) activeScene = scenes.size() > 1 ? scenes.back().handle : -1;
}

void World::MoveToScene(GameObject& root, int scene) {
    // The scene is set on the topmost object, so calling DontDestroyOnLoad on a child keeps its
    // whole tree.
    root.transform->Root().GetGameObject().scene = scene;
}

// ---------------------------------------------------------------- the object operations

namespace {
GameObject* CloneTree(const GameObject& src, std::unordered_map<Object*, Object*>& map, bool isRoot) {
    World& w = World::Get();
    GameObject* dst =
        w.CreateDetached(isRoot ? src.Name() + "(Clone)" : src.Name(), src.GetTransform().CloneTransform());
    // The map pairs each original with its copy, transforms and components included, for
    // CloneWithRefs to redirect references.
    map[const_cast<GameObject*>(&src)] = dst;
    map[&src.GetTransform()] = &dst->GetTransform();
    if (src.Tag() != "Untagged") dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    dst->SetActive(src.ActiveSelf());
    Transform& dt = dst->GetTransform();
    const Transform& st = src.GetTransform();
    for (const auto& c : src.Components()) {
        if (c.get() == &st) continue;
        std::unique_ptr<Component> copy = ComponentRegistry::Clone(*c);
        if (!copy) {
            Log::Error("cannot clone " + c->TypeName() + " on " + src.Name() +
                       ": the type is not registered");
            continue;
        }
        // Entered before the move below, which leaves the pointer empty.
        map[c.get()] = copy.get();
        dst->AddComponent(std::move(copy));
    }
    for (Transform* ch : st.Children()) {
        GameObject* kid = CloneTree(ch->GetGameObject(), map, false);
        // Local values are kept, so the copy has the same layout under its own root.
        kid->GetTransform().SetParent(&dt, false);
    }
    return dst;
}
}  // namespace

namespace {
// A detached copy of `original` whose references into its own hierarchy point at the copy.
GameObject* CloneWithRefs(const GameObject& original) {
    SCOUR_ASSERT(!original.IsDestroyed(), "Instantiate of a destroyed object: keep a Ref and check it");
    std::unordered_map<Object*, Object*> map;
    GameObject* clone = CloneTree(original, map, true);
    const ObjectRemap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // Done only once the whole tree is copied, because a field may point at an object cloned
    // later. A reference to the original's own child becomes the child's copy, while one to an
    // object outside the tree stays as it is.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (const ComponentType* t = ComponentRegistry::Of(*c))
                for (const auto& f : t->fields)
                    if (f.remap) f.remap(*c, remap);
    return clone;
}
}  // namespace

GameObject* CloneDetached(const GameObject& original) {
    // Not live: no callbacks run until the result is passed to MakeLive.
    return CloneWithRefs(original);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* clone = CloneWithRefs(original);
    World& w = World::Get();
    Transform& ct = clone->GetTransform();
    if (parent) {
        ct.SetParent(parent, false);
        // Matches the original's world position and rotation; the scale stays the local one, so
        // the new parent's scale applies on top. Without a parent the flag has no effect.
        if (worldPositionStays) {
            const Transform& ot = original.GetTransform();
            ct.SetPosition(ot.Position());
            ct.SetRotation(ot.Rotation());
        }
    }
    // Awake and OnEnable run in here if the clone is active in its hierarchy, so they are over
    // when the caller gets the pointer; Start waits for the next update pass.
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
