/*
 * Turns asset paths without extension into loaded assets and keeps them in one map per type, keyed
 * by the path string as given. A load looks in its map first, then has Resolve check the path and
 * find the file, then reads it and stores the result; a sprite load goes through the texture load
 * instead. Failures give null and are not stored, so the next call for that path tries the disk
 * again.
 */
#include "engine/assets/AssetStore.h"

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/RuntimeContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {
// List order is priority: Resolve takes the first match, so shop.txt wins over shop.json when both
// exist as text.
const std::vector<std::string>& Extensions(AssetKind kind) {
    static const std::vector<std::string> templ{".json"}, text{".txt", ".bytes", ".csv", ".tsv", ".json"},
        image{".png", ".jpg", ".jpeg"}, audio{".wav", ".ogg", ".mp3", ".flac"};
    switch (kind) {
        case AssetKind::Template:
            return templ;
        case AssetKind::Text:
            return text;
        case AssetKind::Texture:
        case AssetKind::Sprite:
            return image;
        case AssetKind::Audio:
            return audio;
    }
    return text;
}
}  // namespace

AssetStore& AssetStore::Get() {
    return *Ctx().assets;
}

// Defined here, where the asset types are complete; the header only forward-declares them, and
// destroying the unique_ptr maps needs their destructors.
AssetStore::AssetStore() = default;
AssetStore::~AssetStore() = default;

bool AssetStore::IsSafePath(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    bool ok =
        !path.empty() && !p.is_absolute() && path.front() != '/' && path.find('\0') == std::string_view::npos;
    // A ".." part refuses the path even if it would stay inside the folder, as in "a/../b"; a name
    // like "a..b" is a single part and passes.
    for (const auto& part : p)
        if (part == "..") ok = false;
    if (!ok) Log::Error("asset path refused (absolute or outside the assets folder): " + std::string(path));
    return ok;
}

std::optional<std::filesystem::path> AssetStore::Resolve(std::string_view path, AssetKind kind) const {
    if (!IsSafePath(path)) return std::nullopt;
    const auto base = Paths::AssetsDir() / std::string(path);
    std::optional<std::filesystem::path> found;
    for (const auto& ext : Extensions(kind)) {
        auto candidate = base;
        // Appends to the name, where replace_extension would cut a dotted one: "v1.2" becomes
        // "v1.2.png", not "v1.png".
        candidate += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // The search goes on past the first hit only to warn about a second one; found is not
        // replaced.
        if (found) {
            Log::Warning("asset " + std::string(path) + " has more than one file; using " + found->string());
            break;
        }
        found = candidate;
    }
    return found;
}

const TextAsset* AssetStore::LoadText(std::string_view path) {
    const std::string key(path);
    if (auto it = texts.find(key); it != texts.end()) return it->second.get();
    auto file = Resolve(path, AssetKind::Text);
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error(file->string() + ": cannot be read");
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);  // UTF-8 byte-order mark
    auto asset = std::make_unique<TextAsset>(file->stem().string(), std::move(text));
    // The map owns the asset through a unique_ptr, so this pointer stays valid when later inserts
    // rehash the map.
    const TextAsset* p = asset.get();
    texts[key] = std::move(asset);
    return p;
}

AudioClip* AssetStore::LoadClip(std::string_view path) {
    const std::string key(path);
    if (auto it = clips.find(key); it != clips.end()) return it->second.get();
    auto file = Resolve(path, AssetKind::Audio);
    if (!file) return nullptr;
    std::string why;
    auto length = AudioClip::ReadLength(*file, &why);
    if (!length) {
        Log::Error(file->string() + ": not a sound file that can be read (" + why + ")");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>(file->stem().string(), *file, *length);
    AudioClip* p = clip.get();
    clips[key] = std::move(clip);
    return p;
}

Texture2D* AssetStore::LoadTexture(std::string_view path) {
    const std::string key(path);
    if (auto it = textures.find(key); it != textures.end()) return it->second.get();
    auto file = Resolve(path, AssetKind::Texture);
    if (!file) return nullptr;
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    // On error file_size returns the largest uintmax_t, so ec is tested before size is used, both
    // here and where the buffer is sized.
    if (!ec && size > static_cast<uintmax_t>(INT_MAX)) {
        Log::Error(file->string() + ": picture file too large (" + std::to_string(size) + " bytes)");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes(ec ? 0 : size);
    // A read that comes up short sets the stream's fail bit and is refused. An empty file passes
    // with zero bytes, and the decoder then refuses it as neither PNG nor JPG.
    if (ec || !in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error(file->string() + ": cannot be read");
        return nullptr;
    }
    std::string why;
    auto image = ImageCodec::Decode(bytes, &why);
    if (!image) {
        Log::Error(file->string() + ": picture cannot be decoded (" + why + ")");
        return nullptr;
    }
    auto texture = std::make_unique<Texture2D>(file->stem().string(), image->width, image->height,
                                               std::move(image->rgba));
    Texture2D* p = texture.get();
    textures[key] = std::move(texture);
    return p;
}

Sprite* AssetStore::LoadSprite(std::string_view path) {
    const std::string key(path);
    if (auto it = sprites.find(key); it != sprites.end()) return it->second.get();
    // The texture stays in its own map, so loading both kinds for one path decodes the picture
    // once.
    Texture2D* texture = LoadTexture(path);
    if (!texture) return nullptr;
    auto sprite = std::make_unique<Sprite>(texture->Name(), *texture);
    Sprite* p = sprite.get();
    sprites[key] = std::move(sprite);
    return p;
}

}  // namespace engine
