#include "app/GameRunner.h"

#include <errno.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/GameSession.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/MixerAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GameStateMgr.h"
#include "game/level/LevelMgr.h"

namespace app {

namespace {

// Set by SIGINT or SIGTERM; the run loop stops at the next frame boundary, the preference store writes
// what it kept back, and the run ends with a line saying what was not saved and the shell's exit code
// for the signal (130, 143).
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

// The last line of a run the signal stopped: what it leaves unsaved. Everything the game stores is
// written as it changes; a level being played is kept only once it is won.
std::string StopLine(int signal, bool preferencesSaved) {
    std::vector<std::string> lost;
    if (scour::GameStateMgr::Instance().curState == scour::GameState::Battle)
        lost.push_back(fmt::format("the level being played (level {})", scour::LevelMgr::Instance().Level()));
    if (!preferencesSaved) lost.push_back("the preferences named above");
    const char* name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    if (lost.empty()) return fmt::format("stopped by {}: everything is saved", name);
    return fmt::format("stopped by {}: not saved: {}", name, fmt::join(lost, ", "));
}

}  // namespace

// The desktop's run: no window or SDL's window, and its own loop around the session's frame.
int RunGame(const GameOptions& o) {
    // One game a data folder: two would each keep their own gold, and the last to write would win. Held
    // until the process ends, after the runtime has closed the preference store.
    static std::optional<engine::FolderLock> dataLock;
    dataLock.emplace(engine::Paths::DataDir());
    if (dataLock->GetState() == engine::FolderLock::State::InUse) {
        engine::Log::Error(fmt::format("the data folder {} is in use by another game ({}); close it first, or "
                                       "give this one its own folder with --data-dir",
                                       dataLock->Folder().string(), dataLock->Problem()));
        return 1;
    }
    if (dataLock->GetState() == engine::FolderLock::State::Failed)
        engine::Log::Debug("the data folder is not locked: " + dataLock->Problem());
    GameSession session(o);
    if (std::optional<int> failed = session.Prepare()) return *failed;
    std::optional<engine::InputScript> script = session.TakeScript();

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
        d.offscreen = !o.screenshot.empty() || !o.guideShots.empty();
        d.keepLastFrame = !o.screenshot.empty();
        if (o.evenFrames) d.fixedFrameSeconds = engine::HeadlessBackend::FRAME_DELTA;
        d.script = std::move(script);
        std::string error;
        auto window = engine::DesktopBackend::Open(std::move(d), error);
        if (!window) {
            // The command to suggest is the one that started the game (./play starts it under its own
            // name).
            if (!engine::DesktopBackend::DisplayAvailable())
                engine::Log::Error(error + ": run `" + std::string(program_invocation_name) +
                                   " --headless` to play without a window, or add --screenshot FILE "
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
    std::function<void(const std::string&)> shots;
    if (desktop) shots = [desktop](const std::string& file) { desktop->RequestShot(file); };
    if (desktop && s) s->textsTaker = [desktop](const std::string& file) { desktop->RequestTexts(file); };
    if (std::optional<int> failed = session.Begin(*backend, s, desktop != nullptr, std::move(shots)))
        return *failed;

    StopSignals signals;
    // An endless headless run keeps to a frame's time a frame (60 a second), not a whole core; it does not
    // hurry to catch up after a slow frame. --fast, and every run that ends by itself, go as fast as they go.
    const bool paced = session.Endless() && !o.fast;
    const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine::HeadlessBackend::FRAME_DELTA));
    auto nextFrame = std::chrono::steady_clock::now();
    while (true) {
        if (stopSignal) {
            engine::Log::Info(stopSignal == SIGINT ? "interrupted (SIGINT): stopping"
                                                   : "terminated (SIGTERM): stopping");
            break;
        }
        if (!session.RunFrame()) break;
        if (audio && session.Frames() == 1) audio->WaitUntilOpen();  // its info line, early in the log
        if (paced) {
            nextFrame += frameTime;
            const auto now = std::chrono::steady_clock::now();
            if (nextFrame < now)
                nextFrame = now;
            else
                std::this_thread::sleep_until(nextFrame);
        }
    }
    const int stoppedBy = stopSignal;
    int code = session.End();
    if (desktop && !o.screenshot.empty()) {
        std::string error;
        if (desktop->SaveLastFrame(o.screenshot, error)) {
            engine::Log::Info("screenshot: " + o.screenshot);
        } else {
            engine::Log::Error(error);
            if (code == 0) code = 1;
        }
    }
    // What the store kept back goes in now; what cannot is named in one line (the store's).
    bool saved = true;
    if (engine::PreferenceStore* prefs = engine::PreferenceStore::IfOpen()) saved = prefs->Save();
    if (stoppedBy) {
        engine::Log::Info(StopLine(stoppedBy, saved));
        return 128 + stoppedBy;
    }
    return code;
}

}  // namespace app
