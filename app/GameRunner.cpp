#include "app/GameRunner.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>

#include "engine/core/TagsAndLayers.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/MixerAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameStateMgr.h"
#include "game/launch/GameRegistry.h"

namespace app {

static constexpr const char* FIRST_SCENE = "Launch";

namespace {

// Set by SIGINT or SIGTERM; the run loop stops at the next frame boundary and the runtime tears down
// as after any other run (routines stopped, preference store closed).
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Catches SIGINT and SIGTERM for the length of a run. The first one asks the run to stop; the
// disposition then goes back to the default, so a second one ends the process at once.
class StopSignals {
  public:
    StopSignals() {
        stopSignal = 0;
        struct sigaction a {};
        a.sa_handler = OnStopSignal;
        sigemptyset(&a.sa_mask);
        a.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &a, &previousInt);
        sigaction(SIGTERM, &a, &previousTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt {
    }, previousTerm{};
};

}  // namespace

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
    if (!o.traceFile.empty() && !engine::Trace::Open(o.traceFile)) return 2;

    if (o.seed) engine::Random::Seed(*o.seed);
    engine::Screen::SetSize(o.width, o.height);
    engine::TagsAndLayers::Load(engine::Paths::AssetsDir());
    scour::RegisterGameComponents();

    // The backend: no window, or SDL's window (the screen then follows its drawable size).
    std::unique_ptr<engine::Backend> backend;
    engine::InputScript* s = nullptr;
    engine::DesktopBackend* desktop = nullptr;
    engine::MixerAudioDevice* audio = nullptr;
    if (o.headless) {
        auto headless = std::make_unique<engine::HeadlessBackend>(std::move(script));
        s = headless->Script();
        backend = std::move(headless);
    } else {
        if (!o.screenshot.empty() && !engine::DesktopBackend::DisplayAvailable())
            engine::Log::Info("no display: drawing off screen for --screenshot");
        engine::DesktopOptions d;
        d.width = o.width;
        d.height = o.height;
        d.sizeGiven = o.windowSizeGiven;
        d.offscreen = !o.screenshot.empty();
        d.keepLastFrame = !o.screenshot.empty();
        d.script = std::move(script);
        std::string error;
        auto window = engine::DesktopBackend::Open(std::move(d), error);
        if (!window) {
            if (!engine::DesktopBackend::DisplayAvailable())
                engine::Log::Error(
                    error +
                    ": run `scour --headless` to play without a window, or add --screenshot FILE "
                    "to draw the frames off screen");
            else
                engine::Log::Error(error);
            engine::Trace::Close();
            return 1;
        }
        desktop = window.get();
        s = window->Script();
        // Sound with the window, opened beside the first frame; without a sound card the game plays
        // silent (one info line).
        audio = &engine::MixerAudioDevice::Install();
        backend = std::move(window);
    }
    if (!engine::SceneManager::LoadScene(FIRST_SCENE)) return 1;

    std::optional<int64_t> limit = o.frames;
    if (o.seconds && o.headless) {
        // A finite, non-negative number of seconds (the command line checks it); huge ones saturate.
        const double frames = std::ceil(*o.seconds / engine::HeadlessBackend::FRAME_DELTA - 1e-6);
        const int64_t bySeconds = frames >= static_cast<double>(std::numeric_limits<int64_t>::max())
                                      ? std::numeric_limits<int64_t>::max()
                                      : static_cast<int64_t>(frames);
        limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    if (s) {
        s->uiLocator = [](const std::string& name) { return engine::EventSystem::LocateElement(name); };
        s->stateProvider = [] { return scour::EnumName(scour::GameStateMgr::Instance().curState); };
        if (desktop) s->screenshotTaker = [desktop](const std::string& file) { desktop->RequestShot(file); };
    }
    std::optional<scour::AutoPlayer> player;
    if (o.autoplay) {
        player.emplace(o.autoplayLevels);
        backend->SetPointerDriver([&player] { return player->Step(); });
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.SetBackend(backend.get());
    StopSignals signals;
    if (!limit && !s && !desktop && !o.seconds && !player)
        engine::Log::Info("no --frames or --seconds: running until interrupted (Ctrl+C)");
    int64_t frames = 0;
    while (!limit || frames < *limit) {
        if (stopSignal) {
            engine::Log::Info(stopSignal == SIGINT ? "interrupted (SIGINT): stopping"
                                                   : "terminated (SIGTERM): stopping");
            break;
        }
        // Without a limit, a scripted run ends with its script.
        if (!limit && s && s->Finished()) break;
        // A window's frames take the time they take: --seconds counts their measured (unscaled) time,
        // as headless runs count 1/60 s a frame, so a paused game still ends.
        if (desktop && o.seconds && engine::Time::UnscaledSeconds() >= *o.seconds) break;
        if (!runtime.RunFrame()) break;  // the backend ended the run; that frame did not run
        ++frames;
        if (audio && frames == 1) audio->WaitUntilOpen();  // its info line, early in the log
    }
    char summary[96];
    std::snprintf(summary, sizeof summary, "ran %lld frames, %.2f s of game time",
                  static_cast<long long>(frames), engine::Time::SecondsPrecise());
    engine::Log::Info(summary);
    runtime.SetBackend(nullptr);
    engine::Trace::Close();
    int code = s ? s->FailureCode() : 0;
    if (player && player->FailureCode() != 0) code = player->FailureCode();
    if (desktop && !o.screenshot.empty()) {
        std::string error;
        if (desktop->SaveLastFrame(o.screenshot, error)) {
            engine::Log::Info("screenshot: " + o.screenshot);
        } else {
            engine::Log::Error(error);
            if (code == 0) code = 1;
        }
    }
    return code;
}

}  // namespace app
