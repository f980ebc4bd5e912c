#pragma once
// The framework's pool of scene objects made from templates under "Prefab/". It hands out instances
// by template name, reuses instances that were given back, and keeps every template it loaded so that
// the loader is asked once per name. An instance of the template N is named N + "(Clone)", and that
// name is its key when it comes back.
//
// An object is filed as free only when it is given back, never when it is handed out, so one object
// never goes to two users. Free entries that were destroyed meanwhile (a scene change takes the
// "Pool" object with its children) are dropped before a hand-out.
//
// A second, generic pair, GetObj<T>/RecycleObj<T>, pools any kind of object by name:
// - GetObj<engine::GameObject> hands out a free instance, or on a miss a new instance of the template
//   path + "/" + name (never the shared template itself);
// - for the shared assets (clips, texts) the store gives one object per path anyway, so a miss hands
//   out the loaded asset itself.
// Either way nothing is filed until RecycleObj gives it back.
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/core/World.h"
#include "game/core/EnumNames.h"
#include "game/core/Singleton.h"
#include "game/resources/LocalAssetMgr.h"

namespace scour {

// What may name a template: text, or a value of a named enumeration (its member name).
template <class N>
concept PoolTemplateName =
    (std::is_convertible_v<const N&, std::string_view> && !std::is_null_pointer_v<N>) || NamedEnum<N>;

class ObjectPool : public Singleton<ObjectPool> {
  public:
    static constexpr std::string_view CLONE_SUFFIX = "(Clone)";

    // Free instances by instance name, oldest first.
    std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> poolDic;
    // Every template loaded so far, by template name (the asset store owns them).
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> GODic;
    // The generic pool of GetObj/RecycleObj, by object name.
    std::unordered_map<std::string, std::deque<engine::Ref<engine::Object>>> allPoolDic;

    // Parent of recycled instances; null before Init and once the "Pool" object is gone.
    engine::Transform* PoolTrans() const { return poolTrans.Get(); }
    engine::Transform* GetTrans() const { return PoolTrans(); }

    // Creates a new, empty scene object "Pool" (not kept across scene loads) as the recycle parent.
    void Init();

    template <PoolTemplateName N>
    engine::GameObject* Get(const N& templateName, engine::Transform* parentTrans, bool isResetPos) {
        return GetGO("", TextOf(templateName), parentTrans, isResetPos);
    }
    template <PoolTemplateName N>
    engine::GameObject* Get(const N& templateName, bool isResetPos) {
        return GetGO("", TextOf(templateName), PoolTrans(), isResetPos);
    }
    template <PoolTemplateName N>
    engine::GameObject* Get(const std::string& path, const N& templateName, engine::Transform* parentTrans,
                            bool isResetPos) {
        return GetGO(path, TextOf(templateName), parentTrans, isResetPos);
    }
    template <PoolTemplateName N>
    engine::GameObject* Get(const std::string& path, const N& templateName, bool isResetPos) {
        return GetGO(path, TextOf(templateName), PoolTrans(), isResetPos);
    }

    // An active instance of the template "Prefab/" + path + "/" + name ("Prefab/" + name with no path),
    // named name + "(Clone)", under parentTrans (null: the top level); with isResetPos at local
    // position and rotation 0. Null, after the loader's error line, when the template is missing.
    engine::GameObject* GetGO(const std::string& path, const std::string& templateName,
                              engine::Transform* parentTrans, bool isResetPos);
    template <NamedEnum E>
    engine::GameObject* GetGO(const std::string& path, E templateName, engine::Transform* parentTrans,
                              bool isResetPos) {
        return GetGO(path, EnumName(templateName), parentTrans, isResetPos);
    }

    // Gives an instance back: filed as free under its current name and deactivated; with isResetParent
    // it moves under the pool's object (the top level before Init), keeping its world position.
    // An object already free is not filed a second time. Null gives null.
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent);

    // A free object of the kind T filed under templateName + "(Clone)", else (see the top of the file) a
    // new one from path + "/" + templateName; named templateName + "(Clone)". Null when nothing loads.
    template <class T>
    T* GetObj(const std::string& path, const std::string& templateName);
    // Files t as free under its name, without changing its parent or activity. Filing it twice changes
    // nothing. Null gives null.
    template <class T>
    T* RecycleObj(T* t);

    // Forgets the generic pool, the free instances and the templates, in this order; destroys nothing.
    void Clear();

  private:
    friend class Singleton<ObjectPool>;
    ObjectPool() = default;

    // The text form of a template name: the text itself, or an enumeration member's name.
    static std::string TextOf(std::string_view name) { return std::string(name); }
    template <NamedEnum E>
    static std::string TextOf(E value) {
        return EnumName(value);
    }

    // The first free object of the list that is a T; drops destroyed entries on the way.
    template <class T>
    static T* TakeFree(std::deque<engine::Ref<engine::Object>>& list);

    engine::Ref<engine::Transform> poolTrans;
};

template <class T>
T* ObjectPool::TakeFree(std::deque<engine::Ref<engine::Object>>& list) {
    for (auto it = list.begin(); it != list.end();) {
        engine::Object* o = it->Get();
        if (!o) {
            it = list.erase(it);
            continue;
        }
        if (T* t = dynamic_cast<T*>(o)) {
            list.erase(it);
            return t;
        }
        ++it;  // another kind filed under the same name stays for its own GetObj
    }
    return nullptr;
}

template <class T>
T* ObjectPool::GetObj(const std::string& path, const std::string& templateName) {
    static_assert(std::is_base_of_v<engine::Object, T>, "GetObj<T>: T must be an engine object or asset");
    const std::string key = templateName + std::string(CLONE_SUFFIX);
    T* t = nullptr;
    if (auto it = allPoolDic.find(key); it != allPoolDic.end()) t = TakeFree<T>(it->second);
    if (!t) {
        T* loaded = LocalAssetMgr::Instance().Load_Asset<T>(path, templateName);
        if (!loaded) return nullptr;  // the loader has logged its error line
        if constexpr (std::is_same_v<T, engine::GameObject>)
            t = engine::Instantiate(*loaded);
        else
            t = loaded;
    }
    t->SetName(key);
    return t;
}

template <class T>
T* ObjectPool::RecycleObj(T* t) {
    static_assert(std::is_base_of_v<engine::Object, T>, "RecycleObj<T>: T must be an engine object or asset");
    if (!t) return nullptr;
    auto& list = allPoolDic[t->Name()];
    const engine::Ref<engine::Object> ref(t);
    for (const auto& r : list)
        if (r == ref) return t;
    list.push_back(ref);
    return t;
}

}  // namespace scour
