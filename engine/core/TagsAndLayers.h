#pragma once
// The tag and layer names of the project, read from assets/settings/tags.json and layers.json.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of one runtime's tags and layers.
struct TagTables {
    std::vector<std::string> tags{"Untagged", "MainCamera"};
    std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    // Bit b of collides[a]: layers a and b collide (physics). Every pair does unless the table says not.
    std::array<uint32_t, 32> collides = AllCollide();

    static constexpr std::array<uint32_t, 32> AllCollide() {
        std::array<uint32_t, 32> a{};
        for (auto& m : a) m = ~0u;
        return a;
    }
};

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

    // Whether colliders on the two layers collide and meet as triggers. layers.json lists the pairs that
    // do not: "ignore": [["Tool", "Carried"], ...]; a layer may be paired with itself.
    static bool LayersCollide(int a, int b) {
        return a < 0 || b < 0 || a > 31 || b > 31 || ((Collides()[a] >> b) & 1u);
    }
    // Takes effect for pairs that begin afterwards.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);

  private:
    static std::array<uint32_t, 32>& Collides();
};

}  // namespace engine
