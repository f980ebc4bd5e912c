// Fuzzes the JSON loader of object templates and scenes: whatever the bytes, building, cloning and
// destroying what was built must not crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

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

bool Setup() {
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
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    engine::World& w = engine::World::Get();
    if (engine::GameObject* t = engine::ObjectBuilder::BuildTemplate(j, "fuzz.json")) {
        engine::GameObject* clone = engine::Instantiate(*t);
        engine::DestroyImmediate(clone);
        engine::DestroyImmediate(t);
    }
    std::string error;
    if (auto roots = engine::ObjectBuilder::BuildScene(j, "fuzz.json", error)) {
        const int scene = w.CreateScene("fuzz");
        w.MakeLive(*roots, scene);
        w.UnloadScene(scene);
    }
    w.EndOfFrame();
    return 0;
}
