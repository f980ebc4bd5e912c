/*
 * Replaces the loaded scenes with one read from the assets folder. Everything that can fail runs
 * first, so a false result leaves the current scenes loaded.
 */
#include "engine/core/SceneManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Paths.h"

namespace engine {

bool SceneManager::LoadScene(const std::string& name) {
    if (!AssetStore::IsSafePath(name)) return false;
    const auto file = Paths::AssetsDir() / "scenes" / (name + ".json");
    Trace::Write("scene", {{"name", name}, {"action", "load"}});
    std::string error;
    auto j = ObjectBuilder::ReadFile(file, error);
    if (!j) {
        Log::Error(error);
        return false;
    }
    World& w = World::Get();
    // Build first: a scene whose structure is broken leaves the current one in place.
    auto roots = ObjectBuilder::BuildScene(*j, file.string(), error);
    if (!roots) {
        Log::Error(error);
        return false;
    }
    // The new objects exist by now but are still detached. They go live only after the old scenes
    // have been told to unload and the new scene has a handle to put them in.
    for (int s : w.LoadedScenes()) w.UnloadScene(s);
    const int scene = w.CreateScene(name);
    w.MakeLive(*roots, scene);
    Trace::Write("scene", {{"name", name}, {"action", "loaded"}});
    return true;
}

std::string SceneManager::ActiveSceneName() {
    return World::Get().SceneName(World::Get().ActiveScene());
}

}  // namespace engine
