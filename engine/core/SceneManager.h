#pragma once
// Loads scenes (assets/scenes/<name>.json). LoadScene replaces every loaded scene at once; objects
// marked DontDestroyOnLoad live on in the persistent scene.
#include <string>

namespace engine {

class SceneManager {
  public:
    // False, with an error line naming the file and the JSON path, when the scene is missing or its
    // structure is broken; the loaded scenes then stay as they were.
    static bool LoadScene(const std::string& name);
    static std::string ActiveSceneName();
};

}  // namespace engine
