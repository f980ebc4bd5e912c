#pragma once
// The level's environment and its four view cameras. On OnGameStart it spawns
// "Prefab/Enviroment/Level_" + level, finds "Level_N/NormalCa", "UpCa", "LeftCa" and "DownCa" below
// it and shows the front view; ChangeCa ["Up" | "Left" | "Down" | "Normal"] shows another view.
// Exactly one view object is active after a start.
#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "game/bus/Value.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
}

namespace scour {

class EnviromentMgr : public Singleton<EnviromentMgr> {
  public:
    engine::Ref<engine::Transform> enviroment;
    int32_t level = 0;
    engine::Ref<engine::Transform> normalCa, upCa, leftCa;
    engine::Ref<engine::Transform> downCa;
    engine::Ref<engine::Transform> currentCa;

    void Init() { InitMsg(); }
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();
    // The front view only.
    void CaInit();

    void OnGameStart(const Payload& objs);
    void ChangeCa(const Payload& objs);

    // The object of the active view (null before the first start or once the environment went with
    // its scene).
    engine::GameObject* CurrentCamera() const;
    // Told the active view's camera (or null) after every CaInit and ChangeCa: the gameplay
    // controller keeps it for its rays and tool placements. One listener; null removes it.
    void SetCameraListener(std::function<void(engine::Camera*)> listener) {
        cameraListener = std::move(listener);
    }

  private:
    friend class Singleton<EnviromentMgr>;
    EnviromentMgr() = default;
    void PublishCamera();
    std::function<void(engine::Camera*)> cameraListener;
};

}  // namespace scour
