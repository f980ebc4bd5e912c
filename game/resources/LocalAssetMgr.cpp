#include "game/resources/LocalAssetMgr.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace scour {
namespace {
engine::GameObject* LoadTemplate(const std::string& path, const char* failure) {
    engine::GameObject* t = engine::AssetStore::Get().LoadTemplate(path);
    if (!t) engine::Log::Error(failure + path);
    return t;
}
}  // namespace

LocalAssetMgr::LocalAssetMgr() : EditorFilePath((engine::Paths::DataDir() / "Editor").string()) {}

engine::GameObject* LocalAssetMgr::Load_UI(const std::string& name) {
    return LoadTemplate(std::string(basic_ui) + "Win_" + name, "Failed UIPrb_Local from ");
}
engine::GameObject* LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + name, "Failed Load_UIPrefab from ");
}
engine::GameObject* LocalAssetMgr::Load_Prefab(const std::string& name) {
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}
engine::GameObject* LocalAssetMgr::Load_Avatar(const std::string& name) {
    return LoadTemplate("Atlas/Avatar/" + name, "Failed Load_UIPrefab from ");
}
engine::GameObject* LocalAssetMgr::Load_Anim(const std::string& name) {
    return LoadTemplate("Atlas/Anim/" + name, "Failed Load_Anim from ");
}

engine::AudioClip* LocalAssetMgr::Load_Music(const std::string& name) {
    const std::string path = std::string(basic_music) + name;
    engine::AudioClip* clip = engine::AssetStore::Get().LoadClip(path);
    if (!clip) engine::Log::Error("Failed Load_Music from " + path);
    return clip;
}

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const engine::TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + name;
    const engine::TextAsset* text = engine::AssetStore::Get().LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    if (callback) callback(text);
}

template <>
engine::GameObject* LocalAssetMgr::Load_Asset<engine::GameObject>(const std::string& path, const std::string& name) {
    return LoadTemplate(path + "/" + name, "Failed Load_Asset from ");
}

template <>
engine::TextAsset* LocalAssetMgr::Load_Asset<engine::TextAsset>(const std::string& path, const std::string& name) {
    const std::string full = path + "/" + name;
    auto* t = const_cast<engine::TextAsset*>(engine::AssetStore::Get().LoadText(full));
    if (!t) engine::Log::Error("Failed Load_Asset from " + full);
    return t;
}

template <>
engine::AudioClip* LocalAssetMgr::Load_Asset<engine::AudioClip>(const std::string& path, const std::string& name) {
    const std::string full = path + "/" + name;
    engine::AudioClip* c = engine::AssetStore::Get().LoadClip(full);
    if (!c) engine::Log::Error("Failed Load_Asset from " + full);
    return c;
}

void LocalAssetMgr::Load_Scene(const std::string& name) {
    engine::Log::Warning("Load_Scene : " + name);
    engine::SceneManager::LoadScene(name);
}

}  // namespace scour
