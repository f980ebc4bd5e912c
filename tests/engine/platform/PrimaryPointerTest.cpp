// The primary pointer as every platform drives it: the mouse or the first finger down takes it, and
// whatever else comes while it is held is ignored; lost and regained attention told once per change.
#include "engine/platform/PrimaryPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// One device event: M = mouse, F1/F2 = fingers; d(own), m(ove), u(p); at x (y is 0).
struct Event {
    const char* what;
    float x;
};

// Turns one event code into the matching call. "F2m" has three characters and calls FingerMove
// with finger 2. "Md" has two, so the finger stays 0 and the length checks keep it out of the
// finger calls.
void Apply(PrimaryPointer& p, const Event& e) {
    const std::string w = e.what;
    const Vec2 at(e.x, 0);
    if (w == "Md") p.MouseDown(at);
    if (w == "Mm") p.MouseMove(at);
    if (w == "Mu") p.MouseUp(at);
    const int64_t finger = w.size() > 2 ? w[1] - '0' : 0;
    if (w.size() > 2 && w[2] == 'd') p.FingerDown(finger, at);
    if (w.size() > 2 && w[2] == 'm') p.FingerMove(finger, at);
    if (w.size() > 2 && w[2] == 'u') p.FingerUp(finger, at);
}

}  // namespace

TEST(PrimaryPointer, TheFirstDeviceDownHoldsThePointerAndTheRestAreIgnored) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool held;
        float x;
    };
    // The expected x tells whether an event was taken: the first finger lifted at 3 still moves
    // the pointer to 3, but a mouse up at 3 without its down leaves it at 2.
    const Case cases[] = {
        {"a finger down and moved", {{"F1d", 1}, {"F1m", 2}}, true, 2},
        {"a second finger neither moves nor lifts it", {{"F1d", 1}, {"F2d", 5}, {"F2m", 6}, {"F2u", 7}}, true, 1},
        {"the first finger lifted lets go", {{"F1d", 1}, {"F2d", 5}, {"F1u", 3}}, false, 3},
        {"after the first finger, the next one takes it", {{"F1d", 1}, {"F1u", 1}, {"F2d", 8}}, true, 8},
        {"the mouse is ignored while a finger holds", {{"F1d", 1}, {"Md", 4}, {"Mm", 5}, {"Mu", 6}}, true, 1},
        {"fingers are ignored while the mouse is held", {{"Md", 4}, {"F1d", 1}, {"F1u", 2}, {"Mm", 5}}, true, 5},
        {"the mouse hovers when nothing is held", {{"Mm", 9}}, false, 9},
        {"a mouse up without its down changes nothing", {{"Mm", 2}, {"Mu", 3}}, false, 2},
    };
    for (const Case& c : cases) {
        // Input is shared by all the cases, so a button left held by one of them is let go at 0
        // before the next begins.
        Input::PointerUp(Vec2(0));
        Input::BeginFrame();
        PrimaryPointer p;
        for (const Event& e : c.events) Apply(p, e);
        EXPECT_EQ(Input::GetMouseButton(0), c.held) << c.name;
        EXPECT_EQ(Input::MousePosition().x, c.x) << c.name;
    }
}

// Set answers whether the state changed, and Take hands over a change not told yet.
TEST(PauseLatch, TellsEachChangeOnceAndALostAndRegainedFocusCancelsOut) {
    PauseLatch latch;
    EXPECT_FALSE(latch.Take().has_value());
    EXPECT_FALSE(latch.Set(false)) << "not paused to begin with";
    EXPECT_TRUE(latch.Set(true));
    EXPECT_FALSE(latch.Set(true));
    EXPECT_EQ(latch.Take(), std::optional<bool>(true));
    EXPECT_FALSE(latch.Take().has_value()) << "told once";
    // The last value told was true. Going to false and back to true leaves nothing new to tell,
    // while the false set afterwards differs and is told.
    latch.Set(false);
    latch.Set(true);
    EXPECT_FALSE(latch.Take().has_value()) << "regained and lost again between two frames";
    latch.Set(false);
    EXPECT_EQ(latch.Take(), std::optional<bool>(false));
}
