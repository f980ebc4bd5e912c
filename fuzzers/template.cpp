// Fuzzes the JSON loader of object templates and scenes: whatever the bytes, reading them with the
// game's own JSON reader, building, cloning and destroying what was built must not crash, leak or read
// out of bounds. A few template files lie in the assets folder for the input to start from, two of them
// naming each other and one naming itself.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectBuilder.h"

namespace {

struct Everything : engine::Component {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec4 color{0.0f};
    engine::Quat turn = engine::IdentityQuat();
    engine::Ref<engine::GameObject> target;
    engine::Ref<Everything> peer;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<float> steps;
};

// The assets folder of the run, removed at exit.
struct Assets {
    std::filesystem::path dir;
    Assets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scour-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
        Write("Prefab/Fuzz/a.json", R"({"name": "a", "children": [{"template": "Prefab/Fuzz/b"}]})");
        Write("Prefab/Fuzz/b.json", R"({"name": "b", "template": "Prefab/Fuzz/a"})");
        Write("Prefab/Fuzz/self.json", R"({"name": "self", "children": [{"template": "Prefab/Fuzz/self"}]})");
        Write("Prefab/Fuzz/tool.json",
              R"({"name": "tool", "components": [{"type": "Everything", "count": 1, "target": "Tip"}],
                  "children": [{"name": "Tip"}]})");
    }
    ~Assets() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        if (dir.empty()) return;
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
};

bool Setup() {
    static engine::Runtime* runtime = new engine::Runtime;  // for the whole run
    (void)runtime;
    static Assets assets;
    engine::Paths::SetAssetsDir(assets.dir);
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::ComponentRegistry::Register<Everything>("Everything")
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("flag", &Everything::flag)
        .Field("label", &Everything::label)
        .Field("size", &Everything::size)
        .Field("offset", &Everything::offset)
        .Field("color", &Everything::color)
        .Field("turn", &Everything::turn)
        .Field("target", &Everything::target)
        .Field("peer", &Everything::peer)
        .Field("targets", &Everything::targets)
        .Field("steps", &Everything::steps);
    return true;
}

struct Quiet : engine::LogListener {
    void OnLog(engine::LogLevel, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    std::string error;
    const auto j = engine::JsonFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "fuzz.json", error);
    if (!j) return 0;
    engine::World& w = engine::World::Get();
    if (engine::GameObject* t = engine::ObjectBuilder::BuildTemplate(*j, "fuzz.json")) {
        engine::GameObject* clone = engine::Instantiate(*t);
        engine::DestroyImmediate(clone);
        engine::DestroyImmediate(t);
    }
    if (auto roots = engine::ObjectBuilder::BuildScene(*j, "fuzz.json", error)) {
        const int scene = w.CreateScene("fuzz");
        w.MakeLive(*roots, scene);
        w.UnloadScene(scene);
    }
    w.EndOfFrame();
    return 0;
}
