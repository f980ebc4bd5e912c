/*
 * Fills the current runtime's tag and layer tables from two JSON files and answers lookups on
 * them. Load adds to the built-in names, logging and skipping a bad entry while the rest of the
 * file still counts. It reads layer names before collision pairs, since the pairs are given by
 * name. The lookups scan the tables linearly, and all state sits in the tables reached through the
 * runtime context, so each runtime has its own names.
 */
#include "engine/core/TagsAndLayers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/RuntimeContext.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
TagTables& T() {
    return *Ctx().tags;
}

// Reads a settings file; a missing or broken one is an error line naming the file (and the place).
bool ReadJson(const std::filesystem::path& file, nlohmann::json& out) {
    std::string error;
    auto j = JsonFile::Read(file, error);
    if (!j) {
        Log::Error(error);
        return false;
    }
    out = std::move(*j);
    return true;
}
}  // namespace

void TagsAndLayers::Load(const std::filesystem::path& assetsDir) {
    nlohmann::json j;
    const auto tagsFile = assetsDir / "settings" / "tags.json";
    if (ReadJson(tagsFile, j)) {
        // The names may be the whole document or sit under "tags"; contains() is false for an
        // array, so a bare list falls through to j.
        const auto& list = j.contains("tags") ? j["tags"] : j;
        if (!list.is_array()) {
            Log::Error(tagsFile.string() + ": /tags: expected an array of names");
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string() || list[i].get<std::string>().empty()) {
                    Log::Error(tagsFile.string() + ": /tags/" + std::to_string(i) + ": expected a name");
                    continue;
                }
                std::string tag = list[i].get<std::string>();
                // Tags already present, built-in ones included, are not added twice.
                if (!IsTag(tag)) T().tags.push_back(tag);
            }
        }
    }
    const auto layersFile = assetsDir / "settings" / "layers.json";
    if (ReadJson(layersFile, j)) {
        const auto& map = j.contains("layers") ? j["layers"] : j;
        if (!map.is_object()) {
            Log::Error(layersFile.string() + ": /layers: expected an object of layer number to name");
        } else {
            for (auto it = map.begin(); it != map.end(); ++it) {
                int n = -1;
                try {
                    // stoi stops at the first character that is no digit, so "3x" would give 3;
                    // comparing the used length with the key's rejects it. A key with no number at
                    // all throws and leaves n at -1.
                    size_t used = 0;
                    n = std::stoi(it.key(), &used);
                    if (used != it.key().size()) n = -1;
                } catch (...) {
                }
                if (n < 0 || n > 31 || !it.value().is_string()) {
                    Log::Error(layersFile.string() + ": /layers/" + it.key() +
                               ": expected a layer number 0 to 31 with a name");
                    continue;
                }
                T().layers[n] = it.value().get<std::string>();
            }
        }
        // Pairs count only in the wrapped form, as in the bare form each key is taken for a layer
        // number.
        if (j.contains("layers") && j.contains("ignore")) {
            const auto& pairs = j["ignore"];
            if (!pairs.is_array()) {
                Log::Error(layersFile.string() + ": /ignore: expected an array of pairs of layer names");
            } else {
                for (size_t i = 0; i < pairs.size(); ++i) {
                    const auto& p = pairs[i];
                    const std::string where = layersFile.string() + ": /ignore/" + std::to_string(i) + ": ";
                    if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                        Log::Error(where + "expected a pair of layer names");
                        continue;
                    }
                    const int a = NameToLayer(p[0].get<std::string>()),
                              b = NameToLayer(p[1].get<std::string>());
                    if (a < 0 || b < 0) {
                        Log::Error(where + "no layer named \"" + p[a < 0 ? 0 : 1].get<std::string>() + "\"");
                        continue;
                    }
                    IgnoreLayerCollision(a, b, true);
                }
            }
        }
    }
}

std::array<uint32_t, 32>& TagsAndLayers::Collides() {
    return T().collides;
}

void TagsAndLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a > 31 || b > 31) return;
    auto& c = T().collides;
    // Both rows change so that the table stays symmetric and LayersCollide may ask in either
    // order: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        c[a] &= ~(1u << b);
        c[b] &= ~(1u << a);
    } else {
        c[a] |= 1u << b;
        c[b] |= 1u << a;
    }
}

bool TagsAndLayers::IsTag(std::string_view tag) {
    const auto& v = T().tags;
    return std::find(v.begin(), v.end(), tag) != v.end();
}

const std::vector<std::string>& TagsAndLayers::Tags() {
    return T().tags;
}

int TagsAndLayers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& l = T().layers;
    for (int i = 0; i < 32; ++i)
        if (l[i] == name) return i;
    return -1;
}

const std::string& TagsAndLayers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return T().layers[layer];
}

int TagsAndLayers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // "Default" (0) and "UI" (5) give 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace engine
