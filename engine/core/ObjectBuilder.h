#pragma once
// Builds GameObjects from the JSON of scenes and object templates:
//   {"name": "Root", "tag": "Blood", "layer": "Blood" or 8, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s},
//    "components": [{"type": "Launch", "enabled": true, ...fields}], "children": [...]}
// An object may instead start from a template: {"template": "Prefab/Tool/penhu", ...overrides}.
// A scene is {"objects": [...]}. Bad parts are error lines naming the file and the JSON path, and the
// object is built without them; building never crashes.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class ObjectBuilder {
  public:
    // Reads and parses a JSON file; on failure an error line names the file and the place.
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file, std::string& error);

    // A template file: one object, built detached (never live). Null when the file is broken.
    static GameObject* BuildTemplateFile(const std::filesystem::path& file);
    static GameObject* BuildTemplate(const nlohmann::json& j, const std::string& file);

    // The top-level objects of a scene, built detached; nothing (with `error` set) when the scene's
    // own structure is broken.
    static std::optional<std::vector<GameObject*>> BuildScene(const nlohmann::json& j,
                                                              const std::string& file, std::string& error);
};

}  // namespace engine
