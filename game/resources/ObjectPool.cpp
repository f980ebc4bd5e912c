/*
 * Hands out scene objects by template name and takes them back for reuse. GetGO tries the free
 * list first, then a remembered template, and goes to the loader last. Recycle fills the free
 * lists that GetGO draws from, and Init supplies the common parent for returned objects.
 */
#include "game/resources/ObjectPool.h"

#include "engine/core/Transform.h"

namespace scour {

void ObjectPool::Init() {
    poolTrans = &engine::GameObject::Create("Pool")->GetTransform();
}

engine::GameObject* ObjectPool::GetGO(const std::string& path, const std::string& templateName,
                                      engine::Transform* parentTrans, bool isResetPos) {
    const std::string instanceName = templateName + std::string(CLONE_SUFFIX);
    engine::GameObject* go = nullptr;

    if (auto it = poolDic.find(instanceName); it != poolDic.end()) {
        auto& list = it->second;
        // A scene change may have destroyed free instances (with the "Pool" object): skip them.
        while (!list.empty() && !list.front()) list.pop_front();
        if (!list.empty()) {
            go = list.front().Get();
            list.pop_front();
            go->GetTransform().SetParent(parentTrans, true);
        }
    }

    if (!go) {
        engine::GameObject* templ = nullptr;
        if (auto it = GODic.find(templateName); it != GODic.end()) templ = it->second.Get();
        if (!templ) {
            templ = LocalAssetMgr::Instance().Load_Prefab(path.empty() ? templateName
                                                                       : path + "/" + templateName);
            if (!templ) return nullptr;  // the loader has logged its error line; nothing is recorded
            // The key leaves out the path, so while this template lives, later requests for the
            // name reuse it whatever path they pass.
            GODic[templateName] = templ;
        }
        go = engine::Instantiate(*templ, parentTrans);
    }

    // Recycle files by current name, so an object made from "Coin" must still be called
    // "Coin(Clone)" when it returns, or GetGO will not find it.
    go->SetName(instanceName);
    if (isResetPos) {
        go->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
        go->GetTransform().SetLocalEulerAngles(engine::Vec3(0.0f));
    }
    go->SetActive(true);
    return go;
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, bool isResetParent) {
    if (!o) return nullptr;
    auto& list = poolDic[o->Name()];
    const engine::Ref<engine::GameObject> ref(o);
    bool filed = false;
    // A second entry for the same object would let two GetGO calls hand it to two users.
    for (const auto& r : list) filed = filed || r == ref;
    if (!filed) list.push_back(ref);
    if (isResetParent) o->GetTransform().SetParent(PoolTrans(), true);
    o->SetActive(false);
    return o;
}

void ObjectPool::Clear() {
    allPoolDic.clear();
    poolDic.clear();
    GODic.clear();
}

}  // namespace scour
