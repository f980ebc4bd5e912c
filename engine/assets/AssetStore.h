#pragma once
// Packaged assets under the assets folder, addressed by the game's own paths without extension
// ("Prefab/Tool/penhu", "refdata/shop"). The store finds the one file of the requested kind and keeps
// what it loaded for the whole run: the same path always gives the same object.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class TextAsset;
class AudioClip;
class Texture2D;
class Sprite;

enum class AssetKind { Template, Text, Texture, Sprite, Audio };

class AssetStore {
  public:
    static AssetStore& Get();

    // The file for an asset path, or nothing. Absolute paths and paths that climb out of the assets
    // folder are refused with an error line.
    std::optional<std::filesystem::path> Resolve(std::string_view path, AssetKind kind) const;
    // False (with an error line) for an absolute path or one that climbs out with "..".
    static bool IsSafePath(std::string_view path);

    const TextAsset* LoadText(std::string_view path);
    AudioClip* LoadClip(std::string_view path);
    // A PNG or JPG picture. Null when missing or when it does not decode (error line naming the file).
    Texture2D* LoadTexture(std::string_view path);
    // The whole picture as a sprite; its texture is LoadTexture's for the same path.
    Sprite* LoadSprite(std::string_view path);

    AssetStore();
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

  private:
    std::unordered_map<std::string, std::unique_ptr<TextAsset>> texts;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
    std::unordered_map<std::string, std::unique_ptr<Texture2D>> textures;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites;
};

}  // namespace engine
