// One frame runs its steps in a fixed order, and fixed steps follow the scaled time.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Checks the order of work inside a frame: an Update, a coroutine, a subsystem's phases and a fake
// backend append to one global list, which is compared with the expected sequence. RunFrame is
// driven by backends that decide the delta and when to stop, while Step is called directly with
// chosen deltas to check fixed steps and time scale. A separate test feeds pause changes through a
// backend and listens for them in components.
std::vector<std::string> order;

struct Recorder : Component {
    void Update() override { order.push_back("update"); }
    void OnDestroy() override { order.push_back("destroy"); }
};

Routine CoEveryFrame() {
    for (;;) {
        // Waiting before the first entry matters: StartCoroutine runs the body up to its first
        // wait, and would otherwise add "routine" before the frame begins.
        co_await WaitForFrame{};
        order.push_back("routine");
    }
}

// Records the phases it runs in, with the delta each is given.
struct PhaseRecorder : Subsystem {
    PhaseRecorder()
        : Subsystem("Recorder", {FramePhase::AfterUpdate, FramePhase::FixedStep, FramePhase::Tweens,
                                 FramePhase::Late, FramePhase::Render}) {}
    void Step(FramePhase phase, float delta) override {
        if (phase == FramePhase::FixedStep) ++fixed;
        order.push_back(FramePhaseName(phase));
        deltas.push_back(delta);
    }
    int fixed = 0;
    std::vector<float> deltas;
};

struct OneFrameBackend : Backend {
    bool Poll() override {
        order.push_back("poll");
        // With polls at 1 the first call gives true and leaves 0, and the next gives false, so one
        // frame runs before the stop.
        return polls-- > 0;
    }
    float FrameDelta() override { return 0.02f; }
    void Render() override { order.push_back("present"); }
    int polls = 1;
};

// A platform that goes to the background in its second frame and comes back in its fourth.
struct PausingBackend : Backend {
    bool Poll() override { return ++frame <= 5; }
    float FrameDelta() override { return 1.0f / 60; }
    // The answer depends on the count kept by Poll, so it belongs to the frame just polled: 2
    // gives a pause, 4 a resume, and other frames no change.
    std::optional<bool> TakePauseChange() override {
        if (frame == 2) return true;
        if (frame == 4) return false;
        return std::nullopt;
    }
    int frame = 0;
};

struct PauseListener : Component {
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool pause) override { heard->push_back(pause ? "pause" : "resume"); }
};

TEST(FrameLoop, TheApplicationsPauseAndResumeReachTheComponentsTakingPart) {
    std::vector<std::string> awake, asleep;
    GameObject* go = GameObject::Create("Listener");
    go->AddComponent<PauseListener>()->heard = &awake;
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<PauseListener>()->heard = &asleep;
    off->SetActive(false);
    PausingBackend backend;
    while (FrameLoop::RunFrame(backend)) {
    }
    EXPECT_EQ(awake, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(asleep.empty()) << "an inactive object hears nothing";
    // The listeners hold pointers to the local vectors, so they are destroyed before those go out
    // of scope.
    DestroyImmediate(go);
    DestroyImmediate(off);
}

TEST(FrameLoop, StepsRunInOrderAndFixedStepsFollowScaledTime) {
    GameObject* go = GameObject::Create("R");
    auto* r = go->AddComponent<Recorder>();
    r->StartCoroutine(CoEveryFrame());
    auto& rec = Runtime::Current().Add(std::make_unique<PhaseRecorder>());
    int& fixed = rec.fixed;

    OneFrameBackend backend;
    // The backend's delta of 0.02 s is exactly one fixed step, hence the single FixedStep entry.
    EXPECT_TRUE(FrameLoop::RunFrame(backend));
    EXPECT_EQ(order, (std::vector<std::string>{"poll", "update", "AfterUpdate", "routine", "FixedStep",
                                               "Tweens", "Late", "Render", "present"}));
    order.clear();
    EXPECT_FALSE(FrameLoop::RunFrame(backend)) << "the backend asked to stop";
    EXPECT_EQ(order, (std::vector<std::string>{"poll"})) << "a stopped backend runs no frame";

    order.clear();
    // The object still gets its Update and its routine step in the coming frame, although Destroy
    // is called first.
    Destroy(go);
    FrameLoop::Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "AfterUpdate", "routine", "FixedStep", "Tweens",
                                               "Late", "destroy"}))
        << "destruction comes last in the frame, and only a frame with a backend renders";

    fixed = 0;
    FrameLoop::Step(0.1f);  // five fixed steps of 0.02 s
    EXPECT_EQ(fixed, 5);
    Time::SetTimeScale(0.5f);
    fixed = 0;
    rec.deltas.clear();
    FrameLoop::Step(0.08f);  // 0.04 s of scaled time
    EXPECT_EQ(fixed, 2);
    // In phase order: AfterUpdate gets 0.08 * 0.5 = 0.04, then come two fixed steps, Tweens with
    // the full 0.08, and Late with 0.04. Halving these floats is exact, so they can be compared
    // for equality.
    EXPECT_EQ(rec.deltas, (std::vector<float>{0.04f, 0.02f, 0.02f, 0.08f, 0.04f}))
        << "scaled time after Update and in Late, the fixed step in FixedStep, unscaled time for tweens";
    Time::SetTimeScale(0);
    fixed = 0;
    FrameLoop::Step(1.0f);
    EXPECT_EQ(fixed, 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
}

}  // namespace
