/*
 * Loads a scene by building its objects detached and then swapping them in through GoLive, either
 * within one call or spread over frames. LoadSceneAsync only queues an AsyncOperation; StepLoads
 * moves each queued one through reading, building and going live, and then drops the finished
 * ones. Both ways unload the old scenes only after the new objects are built, so a failed load
 * changes nothing in the world.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/base/RuntimeContext.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

namespace {

std::filesystem::path SceneFile(const std::string& name) {
    return Paths::AssetsDir() / "scenes" / (name + ".json");
}

// Replaces every loaded scene by the built one.
void GoLive(const std::string& name, const std::vector<GameObject*>& roots) {
    // The old scenes are unloaded before the new one is created, so this loop cannot reach the new
    // scene and the two are not live together.
    World& w = World::Get();
    for (int s : w.LoadedScenes()) w.UnloadScene(s);
    const int scene = w.CreateScene(name);
    w.MakeLive(roots, scene);
    Trace::Write("scene", {{"name", name}, {"action", "loaded"}});
}

SceneLoads& Loads() {
    return *Ctx().sceneLoads;
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
    if (!AssetStore::IsSafePath(name)) return false;
    const auto file = SceneFile(name);
    Trace::Write("scene", {{"name", name}, {"action", "load"}});
    std::string error;
    auto j = JsonFile::Read(file, error);
    if (!j) {
        Log::Error(error);
        return false;
    }
    // Build first: a scene whose structure is broken leaves the current one in place.
    auto roots = ObjectBuilder::BuildScene(*j, file.string(), error);
    if (!roots) {
        Log::Error(error);
        return false;
    }
    GoLive(name, *roots);
    return true;
}

// The name is not checked here. A bad one shows up as Failed() after the first StepLoads.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    Trace::Write("scene", {{"name", name}, {"action", "load"}});
    Loads().running.push_back(op);
    return op;
}

void SceneManager::StepLoads() {
    auto& running = Loads().running;
    if (running.empty()) return;
    // Loads started during this pass begin next frame.
    const size_t n = running.size();
    // Going live may run code that starts another load and so grows the vector. The fixed count
    // leaves that load for later, and op stays valid because it refers to the shared operation,
    // not to a slot of the vector.
    for (size_t i = 0; i < n; ++i) {
        AsyncOperation& op = *running[i];
        const auto fail = [&op](const std::string& error) {
            if (!error.empty()) Log::Error(error);
            op.build.reset();
            op.failed = op.done = true;
        };
        if (!op.read) {
            op.read = true;
            if (!AssetStore::IsSafePath(op.sceneName)) {
                fail("");  // the store has said why
                continue;
            }
            const auto file = SceneFile(op.sceneName);
            std::string error;
            auto j = JsonFile::Read(file, error);
            if (!j) {
                fail(error);
                continue;
            }
            op.build = SceneBuild::Start(std::move(*j), file.string(), error);
            if (!op.build) {
                fail(error);
                continue;
            }
            op.progress = 0.1f;
            continue;
        }
        if (!op.build->Step(ROOTS_PER_FRAME)) {
            // Building covers 0.1 to 0.9: with 20 roots, 8 built gives 0.42 and 16 gives 0.74.
            op.progress = 0.1f + 0.8f * static_cast<float>(op.build->Built()) /
                                     static_cast<float>(std::max<size_t>(op.build->Total(), 1));
            continue;
        }
        // Finish gives up ownership, so the reset that follows does not destroy the roots.
        const std::vector<GameObject*> roots = op.build->Finish();
        op.build.reset();
        GoLive(op.sceneName, roots);
        op.progress = 1;
        op.done = true;
    }
    // A caller that kept its shared pointer can still read the result after this.
    std::erase_if(running, [](const std::shared_ptr<AsyncOperation>& op) { return op->IsDone(); });
}

std::string SceneManager::ActiveSceneName() {
    return World::Get().SceneName(World::Get().ActiveScene());
}

}  // namespace engine
