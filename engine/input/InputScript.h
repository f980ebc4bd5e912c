#pragma once
// Scripted pointer input for headless runs, one command a line, '#' starts a comment:
//   wait N                 N frames without new pointer events
//   down X Y | move X Y | up X Y    one pointer event in one frame (pixels, y up)
//   click X Y              down, then up on the next frame
//   drag X1 Y1 X2 Y2 N     press, move over N frames, release on the frame after
//   click-ui NAME          tap the centre of the first active UI element named NAME (or whose path ends with
//   it) wait-state STATE       until the game state is STATE (gives up after 600 frames: exit code 3) quit
//   end the run
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct InputCommand {
    enum class Kind { Wait, Down, Move, Up, Click, Drag, ClickUi, WaitState, Quit } kind;
    Vec2 a{0.0f}, b{0.0f};
    int frames = 0;
    std::string text;
    int line = 0;
};

class InputScript {
  public:
    // Parses the whole script; on a bad line returns nothing and sets `error` to "FILE:LINE: what".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    // How the script sees the game: the current state's name and where a UI element is on screen.
    std::function<std::string()> stateProvider;
    std::function<std::optional<Vec2>(const std::string&)> uiLocator;

    // Feeds this frame's pointer events to Input. Returns false once the script has ended.
    bool Step();
    bool QuitRequested() const { return quit; }
    // Non-zero when the script failed (3: a wait-state gave up).
    int FailureCode() const { return failure; }
    bool Finished() const { return index >= commands.size() && !inCommand; }

    static constexpr int WAIT_STATE_LIMIT = 600;

  private:
    std::vector<InputCommand> commands;
    std::string file;
    size_t index = 0;
    bool inCommand = false;
    int progress = 0;  // frames spent in the current command
    bool quit = false;
    int failure = 0;
};

}  // namespace engine
