#pragma once
// Replaces the loaded scene by another: switches to Loading (the loading window opens first), loads
// the scene at once or over frames, then switches to the state the caller asked for.
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace scour {

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
  public:
    void Init() {}
    void Clear() {}

    // syn: at once; otherwise over frames on CoDelegator, sending LoadingProgress [progress] each frame
    // until the scene is in place (the last value sent is below 1).
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    // Switches to nextState once the scene is in place; a scene that cannot be loaded leaves the
    // state as it is (the scene loader has logged the error).
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    // The routine of a load over frames, not started. A scene that cannot be loaded ends it with the
    // scene loader's one error line, without a switch.
    static engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);

  private:
    friend class Singleton<LoadSceneMgr>;
    LoadSceneMgr() = default;
};

}  // namespace scour
