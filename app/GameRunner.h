#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GameOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string inputScript;
    std::optional<uint32_t> seed;
    std::string traceFile;
    int width = 720;
    int height = 1280;
    bool windowSizeGiven = false;  // --window was given (else the default shrinks to fit the display)
    std::string screenshot;        // --screenshot: the last frame as PNG when the run ends
    std::string guideShots;        // --guide-shots: a picture each time the guidance's hand shows
    bool autoplay = false;         // --autoplay: the built-in player plays (and wins) the stored level
    int autoplayLevels = 1;        // --autoplay-levels: how many levels it wins before the run ends
    bool fast = false;             // --fast: an endless headless run is not held to 60 frames a second
    bool evenFrames = false;       // --even-frames: a window's frames each count 1/60 s of game time
};

// Loads the first scene and runs frames until a limit, the script or the window ends the run.
int RunGame(const GameOptions& options);

}  // namespace app
