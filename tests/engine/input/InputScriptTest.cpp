// Input scripts: parsing errors name the line; each command's effect lands in the right frames.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/FrameLoop.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// What the input reports after one frame: the left button's press, hold and release, and where the
// pointer is.
struct FrameState {
    bool down, held, up;
    Vec2 pos;
};

// Entry i of the result is frame i. BeginFrame comes before the script's step, so that a press or
// release from the last frame is over before a new one is set. Game time does not advance here, so
// waits measured in seconds need the loops written out in their own tests.
std::vector<FrameState> RunFrames(InputScript& s, int frames) {
    std::vector<FrameState> out;
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        s.Step();
        out.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                       Input::MousePosition()});
    }
    return out;
}

TEST(InputScript, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 2\njump 1 2\n",
         "s.txt:2: unknown command \"jump\" (known: wait, wait-seconds, down, move, up, click, drag, "
         "click-ui, "
         "wait-state, screenshot, texts, quit)"},
        {"wait-seconds -1", "s.txt:1: expected: wait-seconds S (seconds of game time, at least 0)"},
        {"texts", "s.txt:1: expected: texts FILE"},
        {"# note\nclick 10\n", "s.txt:2: expected: click X Y"},
        {"drag 0 0 10 10 0", "s.txt:1: expected: drag X1 Y1 X2 Y2 N (N at least 1)"},
        {"wait -1", "s.txt:1: expected: wait N (frames)"},
        {"wait-state Main 0", "s.txt:1: expected: wait-state STATE [S] (S: seconds of game time, above 0)"},
        {"wait-state Main soon", "s.txt:1: expected: wait-state STATE [S] (S: seconds of game time, above 0)"},
        {"quit now", "s.txt:1: expected: quit"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, EveryCommandTheErrorListsIsKnown) {
    std::string known = InputScript::KNOWN_COMMANDS;
    int words = 0;
    // Splits the list at ", ". With "wait, wait-seconds" the first comma is at 4, so the word is
    // "wait" and the next search starts at 6. After the last word there is no comma, and setting
    // the position to the end stops the loop.
    for (size_t at = 0; at < known.size();) {
        size_t comma = known.find(", ", at);
        const std::string word =
            known.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::string error;
        // The word is given without its arguments, so an error is expected for many commands. Only
        // "unknown command" would mean that the list and the parser disagree.
        InputScript::Parse(word + "\n", "s.txt", error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << word << ": " << error;
        ++words;
        at = comma == std::string::npos ? known.size() : comma + 2;
    }
    // Guards against a loop that splits wrongly and checks too little. A new command has to raise
    // this number.
    EXPECT_EQ(words, 12);
}

TEST(InputScript, ClickAndDragSpanTheirFrames) {
    std::string error;
    auto s = InputScript::Parse("click 5 6  # tap\nwait 1\ndrag 0 0 30 0 3\n", "s", error);
    ASSERT_TRUE(s) << error;
    // The click takes frames 0 and 1, the wait frame 2, and the drag frames 3 to 7: the press,
    // three moves and the release.
    auto f = RunFrames(*s, 8);
    EXPECT_TRUE(f[0].down && f[0].held);
    EXPECT_TRUE(f[1].up && !f[1].held);
    EXPECT_EQ(f[1].pos, Vec2(5, 6));
    EXPECT_FALSE(f[2].down || f[2].up);  // the wait
    EXPECT_TRUE(f[3].down);
    EXPECT_EQ(f[3].pos, Vec2(0, 0));
    // Three moves over 30 units are 10 apart, so the pointer is at 10, 20 and 30 in frames 4, 5
    // and 6.
    EXPECT_EQ(f[4].pos, Vec2(10, 0));
    EXPECT_EQ(f[6].pos, Vec2(30, 0));
    // The button is still held at the end point; the release gets a frame of its own.
    EXPECT_TRUE(f[6].held && !f[6].up);
    EXPECT_TRUE(f[7].up);
    EXPECT_TRUE(s->Finished());
}

// The built-in player takes over once no command that works the pointer is left: not while a click or a
// drag is under way, at once for a script of waits and pictures only.
TEST(InputScript, PointerCommandsAheadUntilTheLastOneHasPlayedOut) {
    struct {
        const char* text;
        std::vector<bool> ahead;  // before the first frame, then after each frame
    } const cases[] = {
        {"wait 1\nclick 5 6\nwait 2\n", {true, true, true, false, false}},
        {"drag 0 0 30 0 2\nquit\n", {true, true, true, true, false}},  // press, two moves, release
        {"wait-seconds 0\nwait 2\n", {false, false}},
        {"click-ui btnStart\n", {true}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto s = InputScript::Parse(c.text, "s", error);
        ASSERT_TRUE(s) << error;
        // The loop below starts at 1 because this entry is read before any frame.
        std::vector<bool> got{s->PointerCommandsAhead()};
        for (size_t i = 1; i < c.ahead.size(); ++i) {
            Input::BeginFrame();
            s->Step();
            got.push_back(s->PointerCommandsAhead());
        }
        EXPECT_EQ(got, c.ahead) << c.text;
    }
}

TEST(InputScript, WaitStateGivesUpWithCodeThree) {
    std::string error;
    auto s = InputScript::Parse("wait-state Battle\nclick 1 1\n", "s", error);
    ASSERT_TRUE(s);
    std::string state = "Loading";
    // Captures by reference, so the test can change the state under the running script.
    s->stateProvider = [&] { return state; };
    RunFrames(*s, 10);
    EXPECT_EQ(s->FailureCode(), 0);
    state = "Battle";
    auto f = RunFrames(*s, 1);
    EXPECT_TRUE(f[0].down) << "the next command runs in the frame the state is reached";

    auto never = InputScript::Parse("wait-state Main\n", "s", error);
    never->stateProvider = [] { return std::string("Loading"); };
    // A few frames past the limit, so the test does not depend on the exact frame in which the
    // script gives up.
    RunFrames(*never, InputScript::WAIT_STATE_LIMIT + 5);
    EXPECT_EQ(never->FailureCode(), 3);
    // Giving up also asks the program to quit, besides setting the code.
    EXPECT_TRUE(never->QuitRequested());
}

TEST(InputScript, WaitSecondsCountsGameTimeWhateverTheFrames) {
    std::string error;
    auto s = InputScript::Parse("wait-seconds 0.5\nclick 1 1\n", "s", error);
    ASSERT_TRUE(s) << error;
    // Frames of 0.1 s: the wait ends in the frame that reaches 0.5 s after it began.
    std::vector<bool> downs;
    for (int i = 0; i < 8; ++i) {
        // Game time must move before the script's step reads it. The wait begins in the first
        // step, at 0.1 s, and ends at 0.6 s in the sixth, so the press is at index 5.
        FrameLoop::Step(0.1f);
        Input::BeginFrame();
        s->Step();
        downs.push_back(Input::GetMouseButtonDown(0));
    }
    EXPECT_EQ(downs, (std::vector<bool>{false, false, false, false, false, true, false, false}));
}

// With a limit in seconds, wait-state waits that much game time, far past 600 frames, then gives up.
TEST(InputScript, WaitStateWithSecondsWaitsThatLongInGameTime) {
    std::string error;
    // Both runs wait 25 s in the wrong state. One then reaches the state in time and the other
    // never does.
    for (const bool reached : {true, false}) {
        SCOPED_TRACE(reached);
        auto s = InputScript::Parse("wait-state GameOver 30\nclick 1 1\n", "s", error);
        ASSERT_TRUE(s) << error;
        std::string state = "Battle";
        s->stateProvider = [&] { return state; };
        for (int i = 0; i < 1500; ++i) {  // 25 s of 1/60 s frames
            FrameLoop::Step(1.0f / 60.0f);
            Input::BeginFrame();
            s->Step();
        }
        EXPECT_EQ(s->FailureCode(), 0) << "past 600 frames, within 30 s";
        if (reached) state = "GameOver";
        // 400 more frames are about 6.7 s, which brings the total to 31.7 s and past the limit of
        // 30. The run that reached its state also has ample time for the two frames of its click.
        for (int i = 0; i < 400; ++i) {
            FrameLoop::Step(1.0f / 60.0f);
            Input::BeginFrame();
            s->Step();
        }
        EXPECT_EQ(s->FailureCode(), reached ? 0 : 3);
        // Giving up ends the script as well, so both runs count as finished.
        EXPECT_EQ(s->Finished(), true);
    }
}

TEST(InputScript, ClickUiTapsTheLocatedElement) {
    std::string error;
    auto s = InputScript::Parse("click-ui StartButton\n", "s", error);
    ASSERT_TRUE(s);
    // The script knows only a name; this turns it into a point, or into nothing when there is no
    // such element.
    s->uiLocator = [](const std::string& name) -> std::optional<Vec2> {
        if (name == "StartButton") return Vec2(360, 200);
        return std::nullopt;
    };
    auto f = RunFrames(*s, 2);
    // Once located, the element is tapped like a plain click: pressed at the returned point in one
    // frame and released in the next.
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].pos, Vec2(360, 200));
    EXPECT_TRUE(f[1].up);
}

}  // namespace
