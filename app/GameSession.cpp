#include "app/GameSession.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <limits>

#include "engine/core/TagsAndLayers.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/screens/Guidance.h"
#include "engine/core/World.h"
#include "game/launch/GameRegistry.h"

namespace app {

static constexpr const char* FIRST_SCENE = "Launch";
static constexpr const char* GUIDES_FILE = "guides.jsonl";

GameSession::GameSession(const GameOptions& options) : o(options) {}

GameSession::~GameSession() {
    if (!ended) engine::Runtime::Current().SetBackend(nullptr);
}

std::optional<int> GameSession::Prepare() {
    if (!o.inputScript.empty()) {
        std::string error;
        loadedScript = engine::InputScript::Load(o.inputScript, error);
        if (!loadedScript) {
            engine::Log::Error(error);
            return 2;
        }
    }
    if (!o.traceFile.empty() && !engine::Trace::Open(o.traceFile)) return 1;
    if (o.seed) engine::Random::Seed(*o.seed);
    engine::Screen::SetSize(o.width, o.height);
    engine::TagsAndLayers::Load(engine::Paths::AssetsDir());
    scour::RegisterGameComponents();
    return std::nullopt;
}

std::optional<int> GameSession::Begin(engine::Backend& backend, engine::InputScript* s, bool isWindow,
                                      std::function<void(const std::string&)> shots) {
    script = s;
    window = isWindow;
    if (!o.guideShots.empty() && shots) {
        std::error_code ec;
        std::filesystem::create_directories(o.guideShots, ec);
        std::filesystem::remove(std::filesystem::path(o.guideShots) / GUIDES_FILE, ec);
        guideShot = shots;
    }
    if (!engine::SceneManager::LoadScene(FIRST_SCENE)) return 1;
    limit = o.frames;
    if (o.seconds && !window) {
        // A finite, non-negative number of seconds (the command line checks it); huge ones saturate.
        const double n = std::ceil(*o.seconds / engine::HeadlessBackend::FRAME_DELTA - 1e-6);
        const int64_t bySeconds = n >= static_cast<double>(std::numeric_limits<int64_t>::max())
                                      ? std::numeric_limits<int64_t>::max()
                                      : static_cast<int64_t>(n);
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    if (script) {
        script->uiLocator = [](const std::string& name) { return engine::EventSystem::LocateElement(name); };
        script->stateProvider = [] { return scour::EnumName(scour::GameStateMgr::Instance().curState); };
        if (shots) script->screenshotTaker = std::move(shots);
    }
    if (o.autoplay) {
        player = std::make_unique<scour::AutoPlayer>(o.autoplayLevels);
        // With a script as well, the built-in player takes over once the script's last pointer command has
        // played out (a script that only waits for a state and takes a picture leaves it the whole game): it
        // picks the game up from wherever the script left it.
        backend.SetPointerDriver([this] { return (script && script->PointerCommandsAhead()) || player->Step(); });
    }
    engine::Runtime::Current().SetBackend(&backend);
    endless = !limit && !script && !window && !o.seconds && !player;
    if (endless)
        engine::Log::Info(o.fast ? "no --frames or --seconds: running until interrupted (Ctrl+C), as fast as "
                                   "it goes (--fast)"
                                 : "no --frames or --seconds: running until interrupted (Ctrl+C), at 60 "
                                   "frames a second");
    return std::nullopt;
}

bool GameSession::RunFrame() {
    if (limit && frames >= *limit) return false;
    // Without a limit, a scripted run ends with its script (with the built-in player, when it is done).
    if (!limit && script && script->Finished() && !player) return false;
    // A window's frames take the time they take: --seconds counts their measured (unscaled) time, as
    // headless runs count 1/60 s a frame, so a paused game still ends.
    if (window && o.seconds && engine::Time::UnscaledSeconds() >= *o.seconds) return false;
    if (!engine::Runtime::Current().RunFrame()) return false;  // the backend ended the run
    ++frames;
    if (guideShot) RecordGuide();
    return true;
}

// The hand has just come up: the next frame is drawn with it (the built-in player reads it first), and
// its picture and a line saying what it shows are written.
void GameSession::RecordGuide() {
    const scour::Guidance* guide = nullptr;
    for (const scour::Guidance* g : engine::FindObjectsOfType<scour::Guidance>())
        if (g->GetGameObject().ActiveInHierarchy()) guide = g;
    const bool shown = guide && guide->HandShown();
    if (!shown || guideWasShown) {
        guideWasShown = shown;
        return;
    }
    guideWasShown = true;
    const std::filesystem::path dir(o.guideShots);
    const std::string file = (dir / ("guide-" + std::to_string(++guidePictures) + ".png")).string();
    guideShot(file);
    const float h = static_cast<float>(engine::Screen::Height());
    auto rect = [h](const std::optional<engine::UiRect>& r) {
        return r ? nlohmann::json::array({r->min.x, h - r->max.y, r->max.x, h - r->min.y}) : nlohmann::json();
    };
    const nlohmann::json line = {{"file", file},
                                 {"level", scour::LevelMgr::Instance().Level()},
                                 {"view", scour::PlayerMgr::Instance().Run().ViewName()},
                                 {"line", guide->LineText()},
                                 {"hand", rect(guide->HandRect())},
                                 {"bar", rect(guide->LineRect())}};
    std::ofstream out(dir / GUIDES_FILE, std::ios::app);
    out << line.dump() << '\n';
    if (!out) engine::Log::Error((dir / GUIDES_FILE).string() + ": cannot be written (--guide-shots)");
}

int GameSession::End() {
    ended = true;
    char summary[96];
    std::snprintf(summary, sizeof summary, "ran %lld frames, %.2f s of game time", static_cast<long long>(frames),
                  engine::Time::SecondsPrecise());
    engine::Log::Info(summary);
    engine::Runtime::Current().SetBackend(nullptr);
    engine::Trace::Close();
    int code = script ? script->FailureCode() : 0;
    if (player && player->FailureCode() != 0) code = player->FailureCode();
    if (code == 0 && engine::Trace::Failed()) code = 1;  // the trace asked for is not whole
    return code;
}

}  // namespace app
