/*
 * Clones templates into the scene and keeps free clones in lists by template name for reuse.
 * GetObject loads and names a clone, FillObjectPool stocks a list through it, GetFromObjectPool
 * takes from the front, and RecoveryObject finds the list again from the instance's name.
 * OnGameStart creates the parent that pooled clones are put under, so it belongs before the first
 * fill.
 */
#include "game/level/InstantiateMgr.h"

#include <algorithm>
#include <string_view>

#include "engine/core/World.h"
#include "game/resources/LocalAssetMgr.h"

namespace scour {

namespace {
constexpr std::string_view CLONE = "(Clone)";
}

engine::GameObject* InstantiateMgr::GetObject(const std::string& path, const std::string& templateName,
                                              const engine::Vec3& spawnPos) {
    engine::GameObject* templ = LocalAssetMgr::Instance().Load_Prefab(path + "/" + templateName);
    if (!templ) return nullptr;
    engine::GameObject* go = engine::Instantiate(*templ, spawnPos, engine::IdentityQuat());
    go->SetName(templateName + "(Clone)");  // after the file, whatever the template's root is called
    return go;
}

void InstantiateMgr::OnGameStart(const Payload&) {
    poolTF = &engine::GameObject::Create("ObjectPool")->GetTransform();
}

void InstantiateMgr::FillObjectPool(const std::string& name) {
    auto& list = ObjectPoolDic[name];
    for (int32_t i = 0; i < Num; ++i) {
        engine::GameObject* go = GetObject(name, name);
        // The list was already created above, so a failed load leaves it registered but empty.
        if (!go) return;
        list.emplace_back(go);
        go->GetTransform().SetParent(poolTF.Get());
        go->SetActive(false);
    }
}

engine::GameObject* InstantiateMgr::GetFromObjectPool(const std::string& name) {
    auto it = ObjectPoolDic.find(name);
    if (it == ObjectPoolDic.end()) {
        // Tested before filling, so that an unknown name adds no empty list to the dictionary.
        if (!LocalAssetMgr::Instance().Load_Prefab(name + "/" + name)) return nullptr;
        FillObjectPool(name);
        it = ObjectPoolDic.find(name);
    } else {
        auto& list = it->second;
        // Destroyed entries go before the size is tested, so only live instances count: with one
        // left and Num at 10, the refill makes 11 and the hand-out leaves 10.
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
        if (list.size() < 2) FillObjectPool(name);
    }
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    if (list.empty()) return nullptr;
    engine::GameObject* go = list.front().Get();
    list.erase(list.begin());
    // The instance keeps its parent; a caller that wants it elsewhere has to move it.
    go->SetActive(true);
    return go;
}

void InstantiateMgr::RecoveryObject(engine::GameObject* go) {
    if (!go) return;
    std::string_view name = go->Name();
    // A renamed instance keeps its whole name as the key; only a real "(Clone)" suffix comes off.
    if (name.ends_with(CLONE)) name.remove_suffix(CLONE.size());
    auto it = ObjectPoolDic.find(std::string(name));
    // An object without a pool is left as it is, still active.
    if (it == ObjectPoolDic.end()) return;
    const engine::Ref<engine::GameObject> ref(go);
    if (std::find(it->second.begin(), it->second.end(), ref) == it->second.end()) it->second.push_back(ref);
    go->SetActive(false);
}

}  // namespace scour
