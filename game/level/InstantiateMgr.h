#pragma once
// Makes scene objects from the templates under "Prefab/" + folder + "/" + name: the level's
// environment, the tools, the sparkle, the rubbish pictures. An instance of template T is named
// T + "(Clone)", which is how gameplay recognises the tools.
//
// A small pool of inactive instances by template name sits beside it (the level flow does not use
// it). An instance is in the pool's list only while it is free: taken out on a hand-out, filed again
// on RecoveryObject (never twice), and entries destroyed meanwhile (with a scene) are dropped before
// a hand-out.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "game/bus/Value.h"
#include "game/core/Singleton.h"

namespace scour {

class InstantiateMgr : public Singleton<InstantiateMgr> {
  public:
    engine::Ref<engine::Transform> poolTF;
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> ObjectPoolDic;
    int32_t Num = 10;

    // An active instance at spawnPos with no rotation, at the top of the scene; null when the template
    // is missing (after the loader's error line).
    engine::GameObject* GetObject(const std::string& path, const std::string& templateName,
                                  const engine::Vec3& spawnPos);
    engine::GameObject* GetObject(const std::string& path, const std::string& templateName) {
        return GetObject(path, templateName, engine::Vec3(0.0f));
    }

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void InitObjectPool() {}
    // A new empty "ObjectPool" object as the pool's parent (nothing registers it).
    void OnGameStart(const Payload& objs);

    // Num new inactive instances of name/name into the pool of name.
    void FillObjectPool(const std::string& name);
    // One instance, active, out of the pool of name (filled first when it holds fewer than 2); null
    // when the template cannot be loaded.
    engine::GameObject* GetFromObjectPool(const std::string& name);
    // Files an instance under its template's pool (when that pool exists) and hides it.
    void RecoveryObject(engine::GameObject* go);

  private:
    friend class Singleton<InstantiateMgr>;
    InstantiateMgr() = default;
};

}  // namespace scour
