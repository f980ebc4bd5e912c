#pragma once
// Scripted pointer input for headless runs (--input FILE). One command a line; '#' starts a comment
// that runs to the end of the line; blank lines are skipped. Coordinates are screen pixels with y up
// (0 0 is the bottom left corner); N is a whole number of frames.
//
//   wait N                 N frames without new pointer events
//   down X Y               press the pointer at (X, Y), in one frame
//   move X Y               move the pointer to (X, Y), in one frame
//   up X Y                 release the pointer at (X, Y), in one frame
//   click X Y              down, then up on the next frame
//   drag X1 Y1 X2 Y2 N     press at the start, move over N frames (N at least 1) to the end, release
//                          on the frame after
//   click-ui NAME          tap the centre of the first active UI element named NAME (or whose path
//                          ends with it): down, then up on the next frame
//   wait-seconds S         wait until S seconds of game time have passed (S a number, at least 0)
//   wait-state STATE       wait until the game state's name is STATE (Main, Battle, ...); gives up
//                          after 600 frames and ends the run with exit code 3
//   screenshot FILE        write this frame as PNG once it is drawn (window build; takes no frame)
//   texts FILE             write where this frame's texts are drawn as JSON once it is drawn (window
//                          build; takes no frame)
//   quit                   end the run
//
// Without --frames or --seconds, a run with a script ends when the script does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct InputCommand {
    enum class Kind {
        Wait,
        WaitSeconds,
        Down,
        Move,
        Up,
        Click,
        Drag,
        ClickUi,
        WaitState,
        Screenshot,
        Texts,
        Quit
    } kind;
    Vec2 a{0.0f}, b{0.0f};
    int frames = 0;
    std::string text;
    int line = 0;
    double since = 0;  // wait-seconds: the game time it began at
};

class InputScript {
  public:
    // Parses the whole script; on a bad line returns nothing and sets `error` to "FILE:LINE: what".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);
    // Reads and parses a file: "FILE: cannot be read", a folder or a file past MAX_BYTES is an error.
    static std::optional<InputScript> Load(const std::string& file, std::string& error);
    // Far more than any script holds (a line a frame for an hour is about 5 MiB); /dev/zero stops here.
    static constexpr size_t MAX_BYTES = 16 * 1024 * 1024;

    // How the script sees the game: the current state's name and where a UI element is on screen.
    std::function<std::string()> stateProvider;
    std::function<std::optional<Vec2>(const std::string&)> uiLocator;
    // Where `screenshot FILE` goes (the window build's backend); without it the command is an error line.
    std::function<void(const std::string&)> screenshotTaker;
    // Where `texts FILE` goes (the window build's backend); without it the command is an error line.
    std::function<void(const std::string&)> textsTaker;

    // Feeds this frame's pointer events to Input. Returns false once the script has ended.
    bool Step();
    bool QuitRequested() const { return quit; }
    // Non-zero when the script failed (3: a wait-state gave up).
    int FailureCode() const { return failure; }
    bool Finished() const { return index >= commands.size() && !inCommand; }
    // Whether a command that works the pointer (down, move, up, click, drag, click-ui) is still to come or
    // under way: once none is, only waits, screenshots and quit are left.
    bool PointerCommandsAhead() const;

    static constexpr int WAIT_STATE_LIMIT = 600;
    // The command words, in the order the format lists them.
    static constexpr const char* KNOWN_COMMANDS =
        "wait, wait-seconds, down, move, up, click, drag, click-ui, wait-state, screenshot, texts, quit";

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
