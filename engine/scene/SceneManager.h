#pragma once
// Loads scenes (assets/scenes/<name>.json). LoadScene replaces every loaded scene at once; objects
// marked DontDestroyOnLoad live on in the persistent scene.
//
// LoadSceneAsync spreads the same load over frames, for a loading window that shows its progress:
// the file is read in the first frame after the call, the top-level objects are built a few per frame
// (detached, so nothing of the new scene runs yet), and then the loaded scenes are replaced in one go.
// Progress() rises from 0 and stays below 1 until the new scene is in place, when it is 1 and IsDone()
// is true. A scene that is missing or broken ends the load with one error line: IsDone() and Failed()
// are then true, and the loaded scenes stay as they were.
//
//   auto op = SceneManager::LoadSceneAsync("Level_2");
//   while (!op->IsDone()) co_await WaitForFrame{};
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneBuild;

class AsyncOperation {
  public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool Failed() const { return failed; }
    const std::string& SceneName() const { return sceneName; }

  private:
    friend class SceneManager;
    std::string sceneName;
    float progress = 0;
    bool done = false;
    bool failed = false;
    std::unique_ptr<SceneBuild> build;  // while the objects are being built
    bool read = false;
};

// The loads in progress, owned by the runtime.
struct SceneLoads {
    std::vector<std::shared_ptr<AsyncOperation>> running;
};

class SceneManager {
  public:
    // Top-level objects built per frame by a load spread over frames.
    static constexpr size_t ROOTS_PER_FRAME = 8;

    // False, with an error line naming the file and the JSON path, when the scene is missing or its
    // structure is broken; the loaded scenes then stay as they were.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string ActiveSceneName();

    // One frame's work on every load in progress (the runtime calls it at the start of each frame).
    static void StepLoads();
};

}  // namespace engine
