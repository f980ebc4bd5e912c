// scour check-level [N...]: the level designers' checker. For each level (1, 2 and 3 by default) it reads
// the scene "scenes/Level_N" and the environment template "Prefab/Enviroment/Level_N" the way the game
// does, and checks what the game's code looks up by name: the four view cameras under "Level_N", only
// "NormalCa" active, and no startup, UI root or manager objects in the scene. Every problem is an error
// line; the command prints "Level_N: ok" for a level without one and exits 1 when any line was reported.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "app/Subcommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "game/core/GameRegistry.h"

namespace app {
namespace {

constexpr const char* USAGE = "usage: scour check-level [N...]   (levels 1, 2 and 3 when none is named)";
constexpr const char* VIEWS[] = {"NormalCa", "UpCa", "LeftCa", "DownCa"};
// Components a level scene must not hold: a second start-up, a second UI root, managers that would
// destroy their whole object as duplicates.
constexpr const char* FORBIDDEN[] = {"Launch", "UIRootTwoD", "CoDelegator", "SoundMgr"};

void CheckScene(const std::string& level) {
    const auto file = engine::Paths::AssetsDir() / "scenes" / (level + ".json");
    std::string error;
    auto j = engine::JsonFile::Read(file, error);
    if (!j) {
        engine::Log::Error(error);
        return;
    }
    auto roots = engine::ObjectBuilder::BuildScene(*j, file.string(), error);
    if (!roots) {
        engine::Log::Error(error);
        return;
    }
    for (engine::GameObject* root : *roots) {
        root->VisitHierarchy(true, [&](const engine::GameObject& go) {
            for (const auto& c : go.Components())
                for (const char* type : FORBIDDEN)
                    if (c->TypeName() == type)
                        engine::Log::Error(file.string() + ": " + go.Name() + " has a " + type +
                                           ": a level scene must not (it is in the first scene)");
            return true;
        });
        engine::DestroyImmediate(root);
    }
}

void CheckEnvironment(const std::string& level) {
    const std::string path = "Prefab/Enviroment/" + level;
    engine::GameObject* env = engine::TemplateStore::Get().Load(path);
    if (!env) {
        engine::Log::Error(path + ": no environment template (the level cannot show its room)");
        return;
    }
    for (const char* view : VIEWS) {
        const std::string child = level + "/" + view;
        engine::Transform* t = env->GetTransform().Find(child);
        if (!t) {
            engine::Log::Error(path + ": no view object " + child);
            continue;
        }
        if (!t->GetGameObject().GetComponent<engine::Camera>())
            engine::Log::Error(path + ": " + child + " has no Camera");
        const bool shouldBeActive = std::string(view) == "NormalCa";
        if (t->GetGameObject().ActiveSelf() != shouldBeActive)
            engine::Log::Error(path + ": " + child +
                               (shouldBeActive ? " must be active at start"
                                               : " must be inactive at start (only NormalCa is)"));
    }
}

}  // namespace

int RunCheckLevelCommand(const std::vector<std::string>& args) {
    std::vector<int> levels;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << USAGE << "\n";
            return 0;
        }
        int n = 0;
        auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec != std::errc() || p != a.data() + a.size() || n < 1) {
            std::cerr << "error: check-level: expected a level number (1 or more), got '" << a << "'\n"
                      << USAGE << "\n";
            return 2;
        }
        levels.push_back(n);
    }
    if (levels.empty()) levels = {1, 2, 3};
    engine::TagsAndLayers::Load(engine::Paths::AssetsDir());
    scour::RegisterGameComponents();
    bool clean = true;
    for (int n : levels) {
        const std::string level = "Level_" + std::to_string(n);
        engine::LogCapture errors;
        CheckScene(level);
        CheckEnvironment(level);
        if (errors.Count(engine::LogLevel::Error) == 0) {
            std::cout << level << ": ok\n";
        } else {
            clean = false;
        }
    }
    return clean ? 0 : 1;
}

}  // namespace app
