#pragma once
// The one place that turns the game's asset names into loaded assets. Each kind of asset lives under
// its own folder; a missing asset gives an empty result and one error line with the full path.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace engine {
class GameObject;
class TextAsset;
class Texture2D;
class Sprite;
class AudioClip;
class Object;
}  // namespace engine

namespace scour {

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
  public:
    static constexpr const char* basic_ui = "ui/";
    static constexpr const char* basic_refdata = "refdata/";
    static constexpr const char* basic_music = "Sound/";

    LocalAssetMgr();

    // Local files go here: the data folder + "/Editor".
    std::string EditorFilePath;

    // Templates (owned by the asset store, alive for the process; null when missing).
    engine::GameObject* Load_UI(const std::string& name);
    engine::GameObject* Load_UIPrefab(const std::string& name);
    engine::GameObject* Load_Prefab(const std::string& name);
    engine::GameObject* Load_Avatar(const std::string& name);
    engine::GameObject* Load_Anim(const std::string& name);
    engine::Sprite* Load_UISprite(const std::string& pack, const std::string& name);
    engine::AudioClip* Load_Music(const std::string& name);
    // path + "/" + name, of the kind T (GameObject template, TextAsset, Texture2D, Sprite, AudioClip).
    template <class T>
    T* Load_Asset(const std::string& path, const std::string& name);
    // Calls back within the call, also with null when the table is missing.
    void Load_RefData(const std::string& name, const std::function<void(const engine::TextAsset*)>& callback);
    void Load_Scene(const std::string& name);

    // Local files under EditorFilePath (not used by the game itself). File names are plain names:
    // one with "/", "\\", "..", a NUL or a root is refused with an error line, and so is one whose
    // resolved path (links followed) leaves the folder. Failures are error lines, never exceptions.
    // name + ".dp": info unchanged and one line feed, UTF-8 without byte-order mark.
    void CreateOrOpenFile(const std::string& name, const std::string& info);
    // name + ".png".
    void CreatPng(const std::string& name, const engine::Texture2D& texture);
    // filePath/name.dp, whole; not called back when the file cannot be read.
    void LoadFile(const std::string& filePath, const std::string& name,
                  const std::function<void(const std::string&)>& callback);
    // filePath/name (name carries its extension); the callback owns the new texture. Not called back
    // when the file cannot be read, is 2^31 bytes or more, or does not decode as PNG or JPG.
    void LoadPng(const std::string& filePath, const std::string& name,
                 const std::function<void(std::unique_ptr<engine::Texture2D>)>& callback);
    enum class SearchOption { TopDirectoryOnly, AllDirectories };
    // The *.dp files of the folder (of its subfolders too with AllDirectories), made when missing.
    std::vector<std::filesystem::path> GetAllDP(const std::string& path, SearchOption option);
    // The folder's own *.png files, then its *.jpg files (the option does not reach subfolders); the
    // folder is made when missing.
    std::vector<std::filesystem::path> GetAllPng(const std::string& path, SearchOption option);

    // Leaves EditorFilePath in the platform's own separators (nothing changes on POSIX).
    void Init();
    void Clear() {}
};

// The kinds Load_Asset serves (each defined with the loader).
template <>
engine::GameObject* LocalAssetMgr::Load_Asset<engine::GameObject>(const std::string& path,
                                                                  const std::string& name);
template <>
engine::TextAsset* LocalAssetMgr::Load_Asset<engine::TextAsset>(const std::string& path,
                                                                const std::string& name);
template <>
engine::AudioClip* LocalAssetMgr::Load_Asset<engine::AudioClip>(const std::string& path,
                                                                const std::string& name);
template <>
engine::Texture2D* LocalAssetMgr::Load_Asset<engine::Texture2D>(const std::string& path,
                                                                const std::string& name);
template <>
engine::Sprite* LocalAssetMgr::Load_Asset<engine::Sprite>(const std::string& path, const std::string& name);

}  // namespace scour
