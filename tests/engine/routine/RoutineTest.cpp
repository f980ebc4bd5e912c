// Routines: timing in frames and seconds, time scale, stopping, and the host's lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Drives coroutines on one host component through frames of 1/60 s and checks when they resume,
// how they can be stopped and what ends them. The coroutines append strings, usually stamped with
// the current frame number, to one global list that the tests compare with the expected frames.
// The fixture empties the list and makes a fresh host before each test, and time moves on only
// when a test calls Frame, so a resume can be tied to an exact frame number.
struct Host : Component {};

std::vector<std::string> events;

void Frame() {
    FrameLoop::Step(1.0f / 60);
}

Routine CoFrames(int n) {
    events.push_back("start@" + std::to_string(Time::FrameCount()));
    for (int i = 0; i < n; ++i) co_await WaitForFrame{};
    events.push_back("end@" + std::to_string(Time::FrameCount()));
}

Routine CoSeconds(float s) {
    co_await WaitForSeconds{s};
    events.push_back("after@" + std::to_string(Time::FrameCount()));
}

Routine CoChild() {
    co_await WaitForFrame{};
    co_await WaitForFrame{};
    events.push_back("child@" + std::to_string(Time::FrameCount()));
}

Routine CoParent() {
    co_await CoChild();
    events.push_back("parent@" + std::to_string(Time::FrameCount()));
}

Routine CoFails() {
    co_await WaitForFrame{};
    throw std::runtime_error("kettle empty");
}

// CoForever never returns, so this destructor runs only when the suspended coroutine itself is
// destroyed. The event thus proves that a stop unwound the locals, not just that the routine is no
// longer resumed.
struct Guard {
    ~Guard() { events.push_back("locals destroyed"); }
};
Routine CoForever() {
    Guard g;
    for (;;) co_await WaitForFrame{};
}

class Routines : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// The three waits resume in frames 2, 3 and 4, so a start in frame 1 gives end@4.
TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenOnceAFrame) {
    Frame();  // frame 1
    host->StartCoroutine(CoFrames(3));
    EXPECT_EQ(events, (std::vector<std::string>{"start@1"}));
    Frame();
    Frame();
    EXPECT_EQ(events.size(), 1u);
    Frame();
    EXPECT_EQ(events.back(), "end@4");
}

TEST_F(Routines, WaitSecondsCountsScaledTime) {
    host->StartCoroutine(CoSeconds(1.0f));
    for (int i = 0; i < 59; ++i) Frame();
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"after@60"}));

    events.clear();
    // The 120 frames at scale 0 add nothing to the wait; the six frames after them supply the
    // whole 0.1 s (6/60).
    Time::SetTimeScale(0);
    host->StartCoroutine(CoSeconds(0.1f));
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(events.empty()) << "no scaled time passes at time scale 0";
    Time::SetTimeScale(1);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
    Frame();  // frame 1
    host->StartCoroutine(CoParent());
    Frame();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"child@3", "parent@3"}));
}

TEST_F(Routines, StopByHandleByRoutineAndByName) {
    RoutineHandle a = host->StartCoroutine(CoForever());
    Routine r = CoFrames(100);
    // The id is read before the move hands r over; a handle rebuilt from it then refers to the
    // started routine.
    const uint64_t id = r.Id();
    host->StartCoroutine(std::move(r));
    host->StartCoroutine(CoSeconds(100));
    EXPECT_TRUE(a.IsRunning());
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(std::count(events.begin(), events.end(), "locals destroyed"), 1);
    EXPECT_TRUE(RoutineHandle{id}.IsRunning());
    host->StopCoroutine("CoFrames");
    EXPECT_FALSE(RoutineHandle{id}.IsRunning());
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 1u);
    host->StopAllCoroutines();
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(Routines, StopWhenTheHostIsDestroyed) {
    RoutineHandle h = host->StartCoroutine(CoForever());
    Destroy(&host->GetGameObject());
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"locals destroyed"}));
}

TEST_F(Routines, AFailingStepIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    RoutineHandle bad = host->StartCoroutine(CoFails());
    // Started after the failing routine and stepped in the same frames, so it shows that the
    // exception does not cut the others short: its two waits end in the second frame.
    RoutineHandle good = host->StartCoroutine(CoFrames(2));
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Error, "CoFails: kettle empty"));
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    Frame();
    EXPECT_FALSE(good.IsRunning());
}

}  // namespace
