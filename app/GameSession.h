#pragma once
// One run of the game, whatever owns the loop: the desktop calls RunFrame in its own loop, the browser
// once per animation frame. Made before the platform's backend (Prepare: the input script, the trace,
// the seed, the screen and the components), begun with it (Begin: the first scene, the script's hooks,
// the built-in player), run frame by frame, and ended (End: the summary line and the exit code).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/GameRunner.h"
#include "engine/input/InputScript.h"

namespace engine {
class Backend;
}

namespace scour {
class AutoPlayer;
}

namespace app {

class GameSession {
  public:
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Everything before the backend. An exit code when the run cannot go on (an error line said why).
    std::optional<int> Prepare();
    // The input script Prepare loaded (for the backend to own), if any.
    std::optional<engine::InputScript> TakeScript() { return std::move(loadedScript); }

    // With the backend made: `script` is the backend's copy of the input script (or null); `window` when
    // frames take their measured time; `shots` takes a script's `screenshot FILE` (or empty). An exit code
    // when the first scene cannot be loaded.
    std::optional<int> Begin(engine::Backend& backend, engine::InputScript* script, bool window,
                             std::function<void(const std::string&)> shots);
    // Runs one frame. False when the run is over: its frame limit or seconds, the script's end, or the
    // backend (the frame is then not run).
    bool RunFrame();
    // The summary line; the backend let go, the trace closed. The exit code of the script or the player.
    int End();

    int64_t Frames() const { return frames; }
    // A headless run with no frame or time limit, script or player: it ends only when interrupted.
    bool Endless() const { return endless; }

  private:
    GameOptions o;
    std::optional<engine::InputScript> loadedScript;
    engine::InputScript* script = nullptr;
    bool window = false;
    std::optional<int64_t> limit;
    std::unique_ptr<scour::AutoPlayer> player;
    int64_t frames = 0;
    bool endless = false;
    // --guide-shots: takes a picture; whether the hand showed after the last frame; pictures taken.
    std::function<void(const std::string&)> guideShot;
    bool guideWasShown = false;
    int guidePictures = 0;
    void RecordGuide();
    bool ended = false;
};

}  // namespace app
