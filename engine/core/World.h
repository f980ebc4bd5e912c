#pragma once
// Owns every GameObject, loaded scenes and templates alike, and drives their lifecycle calls:
// activation (Awake, OnEnable), deactivation (OnDisable), the Start and Update pass of the frame, and
// destruction (OnDisable, OnDestroy) at once or at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentListener.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;

class World {
  public:
    static World& Get();  // the running engine's world

    World() = default;
    // Destroys every object, live or template, with their OnDisable and OnDestroy calls.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    // Builds an object that is not live yet: no lifecycle calls until MakeLive. Templates stay so.
    // `transform` chooses the transform type (null: a plain Transform).
    GameObject* CreateDetached(std::string name, std::unique_ptr<Transform> transform = nullptr);
    // Files a detached hierarchy into a scene and runs its activation (Awake, OnEnable, depth first).
    void MakeLive(GameObject& root, int scene);
    // The same for the top-level objects of a scene: all are filed first, then activated in order,
    // so that every object of the scene exists when the first Awake runs.
    void MakeLive(const std::vector<GameObject*>& roots, int scene);
    // All live objects in creation order (entries may be null until the end of the frame).
    const std::vector<GameObject*>& LiveObjects() const { return objects; }
    std::vector<GameObject*> RootObjects(int scene) const;

    // ---- destruction
    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    // End of frame: performs the pending Destroy calls whose time has come and frees memory.
    void EndOfFrame();

    // ---- the frame's component pass: Start for components not started yet, then Update.
    void UpdateComponents();
    // Tells every component taking part (enabled, on an active live object) that the application paused
    // or resumed.
    void SendApplicationPause(bool pause);

    // ---- scenes
    int CreateScene(const std::string& name);   // becomes the active scene
    int ActiveScene();                          // creates an "Untitled" scene when none is loaded
    static constexpr int PERSISTENT_SCENE = 0;  // objects kept across scene loads
    const std::string& SceneName(int scene) const;
    std::vector<int> LoadedScenes() const;  // without the persistent scene
    void UnloadScene(int scene);            // destroys its objects at once
    void MoveToScene(GameObject& root, int scene);

    // ---- called by GameObject, Component and Transform
    void OnComponentAdded(Component& c);
    void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy);
    void OnEnabledChanged(Component& c);
    void OnParentChanged(GameObject& go, bool wasActiveInHierarchy);

    // Runs a lifecycle callback; a failure inside is logged as an error line and the frame goes on.
    template <class F>
    static void SafeCall(Component& c, const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            CallFailed(c, what, e.what());
        } catch (...) {
            CallFailed(c, what, "unknown failure");
        }
    }
    [[gnu::cold]] static void CallFailed(Component& c, const char* what, const char* message);

    // ---- listeners (physics, rendering, UI): told about components that `filter` accepts
    void AddListener(ComponentListener& listener, ComponentFilter filter);
    void RemoveListener(ComponentListener& listener);

  private:
    void Register(GameObject& root);
    void Notify(Component& c, ComponentEvent e);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void DestroyTree(GameObject& go);
    void DestroyComponent(Component& c);
    void Bury(std::unique_ptr<Object> o);

    struct SceneInfo {
        int handle;
        std::string name;
    };
    struct PendingDestroy {
        ObjectHandle handle;
        double time;
    };

    struct Listener {
        ComponentListener* listener;
        ComponentFilter filter;
    };

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;  // live and templates
    std::vector<Listener> listeners;
    int notifying = 0;
    std::vector<GameObject*> objects;                // live objects
    std::vector<Component*> behaviours;              // components of live objects (not Transforms)
    std::vector<std::unique_ptr<Object>> graveyard;  // destroyed, freed at the end of the frame
    std::vector<PendingDestroy> pending;
    std::vector<SceneInfo> scenes{{PERSISTENT_SCENE, "DontDestroyOnLoad"}};
    int activeScene = -1;
    int nextScene = 1;
    bool compactNeeded = false;
};

// The runtime's object operations, as game code calls them.
// Clones `original` (a template or a live object) with its components and children; the clone is
// named original's name + "(Clone)" and is live at once (its Awake runs inside the call when active).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// A copy that is not live yet (templates placed inside other files start as one).
GameObject* CloneDetached(const GameObject& original);
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& go);

// The first active component of type T in the loaded scenes, in creation order.
template <class T>
T* FindObjectOfType() {
    for (GameObject* go : World::Get().LiveObjects()) {
        if (!go || !go->ActiveInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (GameObject* go : World::Get().LiveObjects()) {
        if (!go || !go->ActiveInHierarchy()) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}
// The first active object with that name; null when none.
GameObject* FindGameObject(std::string_view name);

}  // namespace engine
