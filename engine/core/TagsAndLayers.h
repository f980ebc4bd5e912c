#pragma once
// The tag and layer names of the project, read from assets/settings/tags.json and layers.json.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TagsAndLayers {
  public:
    // Reads both files under the assets folder; bad entries are error lines, built-ins stay.
    static void Load(const std::filesystem::path& assetsDir);

    static bool IsTag(std::string_view tag);
    static const std::vector<std::string>& Tags();

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Bit mask of the named layers (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
