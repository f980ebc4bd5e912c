#pragma once
// The level's environment and its four view cameras. On OnGameStart it spawns
// "Prefab/Enviroment/Level_" + level, finds "Level_N/NormalCa", "UpCa", "LeftCa" and "DownCa" below
// it and shows the front view; ChangeCa ["Up" | "Left" | "Down" | "Normal"] shows another view.
// Exactly one view object is active after a start.
#include <string>

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "game/bus/Value.h"
#include "game/core/Singleton.h"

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

    // The object of the active view; the gameplay controller takes its camera from here until it
    // keeps its own (null before the first start or once the environment went with its scene).
    engine::GameObject* CurrentCamera() const;

  private:
    friend class Singleton<EnviromentMgr>;
    EnviromentMgr() = default;
    // Where the active view is handed on (the gameplay controller's camera, when it exists).
    void PublishCamera();
};

}  // namespace scour
