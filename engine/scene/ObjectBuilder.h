#pragma once
// Builds GameObjects from the JSON of scenes and object templates:
//   {"name": "Root", "tag": "Blood", "layer": "Blood" or 8, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s},
//    "components": [{"type": "Launch", "enabled": true, ...fields}], "children": [...]}
// A transform of a registered transform type names it and adds its fields:
//    "transform": {"type": "RectTransform", "position": [0, 40, 0], "anchorMin": [0, 1], ...}.
// An object may instead start from a template: {"template": "Prefab/Tool/penhu", ...overrides}.
// A scene is {"objects": [...]}. Bad parts are error lines naming the file and the JSON path, and the
// object is built without them; building never crashes.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class ObjectBuilder {
  public:
    // Objects nested deeper than this are bad data (real content is a few levels deep) and are left
    // out with an error line; the levels count across templates (see TemplateStore).
    static constexpr int MAX_DEPTH = 64;

    // A template file: one object, built detached (never live), its root `baseDepth` levels down in
    // what it is built for. Null root when the file is broken.
    struct TemplateBuild {
        GameObject* root = nullptr;
        int height = 0;    // levels below the root
        bool cut = false;  // something was left out for lack of depth or to break a cycle of templates
    };
    static TemplateBuild BuildTemplateFile(const std::filesystem::path& file, int baseDepth = 0);
    static GameObject* BuildTemplate(const nlohmann::json& j, const std::string& file);

    // The top-level objects of a scene, built detached; nothing (with `error` set) when the scene's
    // own structure is broken.
    static std::optional<std::vector<GameObject*>> BuildScene(const nlohmann::json& j,
                                                              const std::string& file, std::string& error);
};

// A scene built a few top-level objects at a time, for a load spread over frames. The objects stay
// detached until Finish hands them over; a build given up before that destroys what it made.
class SceneBuild {
  public:
    // Null, with `error` set, when the scene's own structure is broken.
    static std::unique_ptr<SceneBuild> Start(nlohmann::json scene, std::string file, std::string& error);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Builds up to `count` more top-level objects; true once all are built.
    bool Step(size_t count);
    size_t Built() const;
    size_t Total() const;
    // Resolves the references between the objects and hands the top-level ones over; once, after Step
    // returned true.
    std::vector<GameObject*> Finish();

  private:
    struct State;
    explicit SceneBuild(std::unique_ptr<State> s);
    std::unique_ptr<State> state;
};

}  // namespace engine
