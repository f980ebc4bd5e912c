#include "app/GameRunner.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "game/core/GameRegistry.h"

namespace app {

static constexpr const char* FIRST_SCENE = "Launch";

int RunGame(const GameOptions& o) {
    std::optional<engine::InputScript> script;
    if (!o.inputScript.empty()) {
        std::string error;
        script = engine::InputScript::Load(o.inputScript, error);
        if (!script) {
            engine::Log::Error(error);
            return 2;
        }
    }
    if (!o.headless) {
        engine::Log::Error("this build has no window yet: run with --headless");
        return 1;
    }
    if (!o.traceFile.empty() && !engine::Trace::Open(o.traceFile)) return 2;

    if (o.seed) engine::Random::Seed(*o.seed);
    engine::Screen::SetSize(o.width, o.height);
    engine::TagsAndLayers::Load(engine::Paths::AssetsDir());
    scour::RegisterGameComponents();

    engine::HeadlessBackend backend(std::move(script));
    if (!engine::SceneManager::LoadScene(FIRST_SCENE)) return 1;

    std::optional<int64_t> limit = o.frames;
    if (o.seconds) {
        const auto bySeconds =
            static_cast<int64_t>(std::ceil(*o.seconds / engine::HeadlessBackend::FRAME_DELTA - 1e-6));
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    engine::InputScript* s = backend.Script();
    for (int64_t frame = 0; !limit || frame < *limit; ++frame) {
        // Without a limit, a scripted run ends with its script.
        if (!limit && s && s->Finished()) break;
        if (!engine::FrameLoop::RunFrame(backend)) break;
    }
    engine::Trace::Close();
    return s ? s->FailureCode() : 0;
}

}  // namespace app
