/*
 * Loads game assets by short name and reads, writes and lists loose files in folders on disk. The
 * asset half turns a name into a store path, asks the engine's stores and logs a failure while
 * passing the null on. The file half sends each name through LocalFile first, which refuses names
 * that leave the folder, and then uses the byte helpers, which report a reason as text for the
 * caller to log. Text is decoded to UTF-8 and pictures to textures before a callback gets them.
 * Failures end as log lines and not as return codes.
 */
#include "game/resources/LocalAssetMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Utf8.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"

namespace scour {
namespace fs = std::filesystem;
namespace {
// The failure text is put straight in front of the path, so it has to end with a space. Null goes
// back to the caller after the log line.
engine::GameObject* LoadTemplate(const std::string& path, const char* failure) {
    engine::GameObject* t = engine::TemplateStore::Get().Load(path);
    if (!t) engine::Log::Error(failure + path);
    return t;
}

// Pictures of this size or more do not fit the decoder's byte count.
constexpr uintmax_t MAX_PICTURE_BYTES = uintmax_t(1) << 31;

// folder/name+ext when name is a plain file name and the path (links followed) stays inside folder;
// otherwise nothing, with an error line.
std::optional<fs::path> LocalFile(const char* op, const fs::path& folder, const std::string& name,
                                  const char* ext) {
    // An empty name passes only with an extension: with ".dp" it means the file ".dp", but with
    // none it would mean the folder itself. The ".." test looks anywhere in the name, so "a..b" is
    // refused too. The root test catches forms such as a drive letter, which would replace the
    // folder when the paths are joined.
    const bool plain = !(name.empty() && !*ext) && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
                       name.find('\0') == std::string::npos && !fs::path(name).has_root_path();
    if (!plain) {
        std::string shown;  // a NUL would cut the log line
        for (char c : name) shown += c ? std::string(1, c) : std::string("\\0");
        engine::Log::Error(fmt::format("{}: file name refused (must be a plain name inside {}): \"{}\"", op,
                                       folder.string(), shown));
        return std::nullopt;
    }
    fs::path file = folder / (name + ext);
    std::error_code ec;
    // The weak form resolves the links in the part that exists and accepts a missing rest, so a
    // folder or file that is yet to be created can be checked too.
    fs::path base = fs::weakly_canonical(folder, ec);
    // "data/Editor/" has an empty last part; its parent path is "data/Editor", the form that the
    // file's parent path is compared with below.
    if (!base.has_filename()) base = base.parent_path();  // a trailing separator
    // If the folder could not be resolved, the second call is left out, because it would overwrite
    // the error in ec.
    const fs::path resolved = ec ? fs::path() : fs::weakly_canonical(file, ec);
    // A link in the folder that points elsewhere resolves to a path with another parent and is
    // caught here, which the test of the name alone could not do.
    if (ec || resolved.parent_path() != base) {
        engine::Log::Error(
            fmt::format("{}: {} leads outside its folder {}; refused", op, file.string(), folder.string()));
        return std::nullopt;
    }
    return file;
}

// The whole file, or false with the reason.
bool ReadBytes(const fs::path& file, std::string& out, std::string& why) {
    std::error_code ec;
    // The size is taken first, so that the buffer can be made once and filled with a single read.
    const uintmax_t size = fs::file_size(file, ec);  // also fails for a folder or a missing file
    if (ec) {
        why = ec.message();
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // An empty file needs no read and gives an empty string. If the file has become shorter since
    // it was measured, the read falls short and counts as failed.
    if (size > 0 && !in.read(out.data(), static_cast<std::streamsize>(size))) {
        why = "read failed";
        return false;
    }
    return true;
}

// Replaces the file with bytes; false with the reason.
bool WriteBytes(const fs::path& file, const char* data, size_t size, std::string& why) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = std::strerror(errno);
        return false;
    }
    out.write(data, static_cast<std::streamsize>(size));
    // Closing writes out what is still buffered, so an error such as a full disk may show only
    // here. The stream is therefore tested after the close.
    out.close();
    if (!out) {
        why = "write failed";
        return false;
    }
    return true;
}

bool MakeFolder(const char* op, const fs::path& folder) {
    std::error_code ec;
    // Missing parent folders are created as well, and a folder that already exists is no error.
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error(
            fmt::format("{}: cannot create the folder {}: {}", op, folder.string(), ec.message()));
        return false;
    }
    return true;
}

// Text of a file as UTF-8: UTF-8 unless a byte-order mark names UTF-16 or UTF-32 (the mark is dropped).
// Broken UTF-16/32 units become U+FFFD.
std::string DecodeText(const std::string& bytes) {
    // A plain char may be signed; without the cast, bytes from 0x80 up would turn negative and
    // spoil the shifts and comparisons below.
    auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    auto starts = [&](std::initializer_list<uint8_t> mark) {
        // Keeps the loop from reading past the end of a text shorter than the mark.
        if (bytes.size() < mark.size()) return false;
        size_t i = 0;
        for (uint8_t b : mark)
            if (at(i++) != b) return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return bytes.substr(3);
    std::string out;
    // UTF-32 must be tested before UTF-16, because its little-endian mark FF FE 00 00 begins with
    // the UTF-16 mark FF FE.
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF})) {
        const bool le = at(0) == 0xFF;
        size_t i = 4;
        for (; i + 4 <= bytes.size(); i += 4) {
            // The little-endian bytes 41 00 00 00 and the big-endian bytes 00 00 00 41 both give
            // U+0041.
            const char32_t cp = le ? (char32_t(at(i)) | char32_t(at(i + 1)) << 8 | char32_t(at(i + 2)) << 16 |
                                      char32_t(at(i + 3)) << 24)
                                   : (char32_t(at(i)) << 24 | char32_t(at(i + 1)) << 16 |
                                      char32_t(at(i + 2)) << 8 | char32_t(at(i + 3)));
            engine::AppendUtf8(out, cp);
        }
        // One to three bytes left at the end cannot form a unit; together they become a single
        // U+FFFD.
        if (i < bytes.size()) engine::AppendUtf8(out, 0xFFFD);
        return out;
    }
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        const bool le = at(0) == 0xFF;
        auto unit = [&](size_t i) -> char16_t {
            // The little-endian bytes 41 00 give 0x0041, as do the big-endian bytes 00 41.
            return le ? char16_t(at(i) | at(i + 1) << 8) : char16_t(at(i) << 8 | at(i + 1));
        };
        size_t i = 2;
        while (i + 2 <= bytes.size()) {
            const char16_t u = unit(i);
            i += 2;
            // A high surrogate is joined only with a low one right behind it. D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the next unit is no low surrogate it is
            // not consumed, so the next round reads it as a character of its own.
            if (u >= 0xD800 && u <= 0xDBFF && i + 2 <= bytes.size() && unit(i) >= 0xDC00 &&
                unit(i) <= 0xDFFF) {
                engine::AppendUtf8(out,
                                   0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(unit(i)) - 0xDC00));
                i += 2;
            } else {
                engine::AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
            }
        }
        // An odd byte at the end is half a unit and becomes one U+FFFD.
        if (i < bytes.size()) engine::AppendUtf8(out, 0xFFFD);
        return out;
    }
    // Without a mark the bytes are passed on as they are; nothing here checks that they are valid
    // UTF-8.
    return bytes;
}

// Regular files of folder whose names end with ext, sorted by path.
std::vector<fs::path> FilesEndingWith(const fs::path& folder, const std::string& ext, bool subfolders) {
    std::vector<fs::path> out;
    auto take = [&](const fs::directory_entry& e) {
        std::error_code ec;
        const std::string n = e.path().filename().string();
        // The comparison respects case, so ".DP" does not match ".dp". An entry whose type cannot
        // be read counts as not regular and is left out.
        if (n.size() >= ext.size() && n.ends_with(ext) && e.is_regular_file(ec)) out.push_back(e.path());
    };
    // The iterators throw filesystem_error when a folder cannot be listed, so callers need a
    // catch. The recursive one passes over subfolders it may not read and does not follow links to
    // folders.
    if (subfolders) {
        for (const auto& e :
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
            take(e);
    } else {
        for (const auto& e : fs::directory_iterator(folder)) take(e);
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

LocalAssetMgr::LocalAssetMgr() : EditorFilePath((engine::Paths::DataDir() / "Editor").string()) {}

// The prefix "Win_" is added here, so callers pass the bare window name: "Shop" loads "Win_Shop"
// under basic_ui.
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

// Pack "Shop" and name "coin" ask the store for "Atlas/Shop/coin".
engine::Sprite* LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
    const std::string path = "Atlas/" + pack + "/" + name;
    engine::Sprite* sprite = engine::AssetStore::Get().LoadSprite(path);
    if (!sprite) engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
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
    // Called even when loading failed, with a null pointer, so the callback has to test its
    // argument.
    if (callback) callback(text);
}

// Each asset type has its own specialization, because each goes through a different loader. They
// share one contract: the asset is looked up as path + "/" + name, and null comes back after an
// error line.
template <>
engine::GameObject* LocalAssetMgr::Load_Asset<engine::GameObject>(const std::string& path,
                                                                  const std::string& name) {
    return LoadTemplate(path + "/" + name, "Failed Load_Asset from ");
}

template <>
engine::TextAsset* LocalAssetMgr::Load_Asset<engine::TextAsset>(const std::string& path,
                                                                const std::string& name) {
    const std::string full = path + "/" + name;
    // The template returns a plain T*, so the const under which this class otherwise handles text
    // assets is cast away here. Callers should still treat the text as read-only.
    auto* t = const_cast<engine::TextAsset*>(engine::AssetStore::Get().LoadText(full));
    if (!t) engine::Log::Error("Failed Load_Asset from " + full);
    return t;
}

template <>
engine::AudioClip* LocalAssetMgr::Load_Asset<engine::AudioClip>(const std::string& path,
                                                                const std::string& name) {
    const std::string full = path + "/" + name;
    engine::AudioClip* c = engine::AssetStore::Get().LoadClip(full);
    if (!c) engine::Log::Error("Failed Load_Asset from " + full);
    return c;
}

template <>
engine::Texture2D* LocalAssetMgr::Load_Asset<engine::Texture2D>(const std::string& path,
                                                                const std::string& name) {
    const std::string full = path + "/" + name;
    engine::Texture2D* t = engine::AssetStore::Get().LoadTexture(full);
    if (!t) engine::Log::Error("Failed Load_Asset from " + full);
    return t;
}

template <>
engine::Sprite* LocalAssetMgr::Load_Asset<engine::Sprite>(const std::string& path, const std::string& name) {
    const std::string full = path + "/" + name;
    engine::Sprite* s = engine::AssetStore::Get().LoadSprite(full);
    if (!s) engine::Log::Error("Failed Load_Asset from " + full);
    return s;
}

void LocalAssetMgr::Load_Scene(const std::string& name) {
    engine::Log::Warning("Load_Scene : " + name);
    engine::SceneManager::LoadScene(name);
}

void LocalAssetMgr::Init() {
    // On POSIX "/" is the separator and "\\" a file name character: only convert where the platform
    // prefers another separator.
    EditorFilePath = fs::path(EditorFilePath).make_preferred().string();
}

void LocalAssetMgr::CreateOrOpenFile(const std::string& name, const std::string& info) {
    // Path conversions and string building can throw. The catch turns that into a log line, so a
    // failed save does not unwind into the caller.
    try {
        const auto file = LocalFile("CreateOrOpenFile", EditorFilePath, name, ".dp");
        // The name is checked before the folder is made, so a refused name leaves no new folder
        // behind.
        if (!file || !MakeFolder("CreateOrOpenFile", EditorFilePath)) return;
        std::string text = info;
        // The line end becomes part of the file: saving "abc" and reading it with LoadFile gives
        // "abc" followed by a newline. Existing content is replaced, not added to.
        text += '\n';
        std::string why;
        if (!WriteBytes(*file, text.data(), text.size(), why))
            engine::Log::Error(fmt::format("CreateOrOpenFile: cannot write {}: {}", file->string(), why));
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("CreateOrOpenFile: {}: {}", name, e.what()));
    }
}

void LocalAssetMgr::CreatPng(const std::string& name, const engine::Texture2D& texture) {
    try {
        const auto file = LocalFile("CreatPng", EditorFilePath, name, ".png");
        if (!file || !MakeFolder("CreatPng", EditorFilePath)) return;
        const std::vector<uint8_t> png =
            engine::ImageCodec::EncodePng(texture.Data(), texture.Width(), texture.Height());
        // This reason stands for an empty encoder result, where WriteBytes is not called. If
        // WriteBytes runs and fails, it puts its own reason in its place.
        std::string why = "cannot encode the texture as PNG";
        if (png.empty() || !WriteBytes(*file, reinterpret_cast<const char*>(png.data()), png.size(), why))
            engine::Log::Error(fmt::format("CreatPng: cannot write {}: {}", file->string(), why));
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("CreatPng: {}: {}", name, e.what()));
    }
}

void LocalAssetMgr::LoadFile(const std::string& filePath, const std::string& name,
                             const std::function<void(const std::string&)>& callback) {
    const auto file = LocalFile("LoadFile", filePath, name, ".dp");
    // On a refused name or a failed read the callback is not called at all, so a caller that waits
    // for it must not count on an answer.
    if (!file) return;
    std::string bytes, why;
    if (!ReadBytes(*file, bytes, why)) {
        engine::Log::Error(fmt::format("LoadFile: cannot read {}: {}", file->string(), why));
        return;
    }
    if (callback) callback(DecodeText(bytes));
}

void LocalAssetMgr::LoadPng(const std::string& filePath, const std::string& name,
                            const std::function<void(std::unique_ptr<engine::Texture2D>)>& callback) {
    // The extension is empty because the name already carries one, such as "cat.png" or "cat.jpg".
    const auto file = LocalFile("LoadPng", filePath, name, "");
    if (!file) return;
    std::error_code ec;
    const uintmax_t size = fs::file_size(*file, ec);
    // Tested before reading, so that an oversized file is not loaded into memory first. If the
    // size cannot be found, the code goes on and ReadBytes reports the error.
    if (!ec && size >= MAX_PICTURE_BYTES) {
        engine::Log::Error(fmt::format("LoadPng: {} is {} bytes; pictures of 2^31 bytes or more are refused",
                                       file->string(), size));
        return;
    }
    std::string bytes, why;
    if (!ReadBytes(*file, bytes, why)) {
        engine::Log::Error(fmt::format("LoadPng: cannot read {}: {}", file->string(), why));
        return;
    }
    auto image = engine::ImageCodec::Decode(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &why);
    if (!image) {
        engine::Log::Error(
            fmt::format("LoadPng: {} does not decode as a PNG or JPG picture: {}", file->string(), why));
        return;
    }
    // The texture is named after the file without its extension, "cat" for "cat.png". The pixels
    // are moved, so image->rgba must not be used after this.
    auto texture = std::make_unique<engine::Texture2D>(file->stem().string(), image->width, image->height,
                                                       std::move(image->rgba));
    // The callback takes ownership of the texture. Without a callback the texture is destroyed on
    // return.
    if (callback) callback(std::move(texture));
}

std::vector<fs::path> LocalAssetMgr::GetAllDP(const std::string& path, SearchOption option) {
    try {
        // A missing folder is created and then gives an empty list, so a first use is not an
        // error. An empty list also comes back when the folder cannot be made or listed.
        if (!MakeFolder("GetAllDP", path)) return {};
        return FilesEndingWith(path, ".dp", option == SearchOption::AllDirectories);
    } catch (const fs::filesystem_error& e) {
        engine::Log::Error(fmt::format("GetAllDP: cannot list {}: {}", path, e.what()));
        return {};
    }
}

std::vector<fs::path> LocalAssetMgr::GetAllPng(const std::string& path,
                                               [[maybe_unused]] SearchOption option) {
    try {
        if (!MakeFolder("GetAllPng", path)) return {};
        // Only the top folder is searched, whatever option says.
        std::vector<fs::path> out = FilesEndingWith(path, ".png", false);
        const std::vector<fs::path> jpg = FilesEndingWith(path, ".jpg", false);
        // Each group is sorted on its own and the JPG files follow the PNG files, so "b.png" comes
        // before "a.jpg".
        out.insert(out.end(), jpg.begin(), jpg.end());
        return out;
    } catch (const fs::filesystem_error& e) {
        engine::Log::Error(fmt::format("GetAllPng: cannot list {}: {}", path, e.what()));
        return {};
    }
}

}  // namespace scour
