// One frame runs its steps in a fixed order, and fixed steps follow the scaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records what runs during a frame in one shared list and compares it with the expected order. A
// component adds entries from Update and OnDestroy, a coroutine adds one per frame, and hooks add
// the fixed step and tween phases. The same test then counts fixed steps at different time scales.
std::vector<std::string> order;

struct Recorder : Component {
    void Update() override { order.push_back("update"); }
    void OnDestroy() override { order.push_back("destroy"); }
};

Routine CoEveryFrame() {
    for (;;) {
        // Waits before it records, so starting the coroutine adds nothing to the list by itself.
        co_await WaitForFrame{};
        order.push_back("routine");
    }
}

TEST(FrameLoop, StepsRunInOrderAndFixedStepsFollowScaledTime) {
    GameObject* go = GameObject::Create("R");
    auto* r = go->AddComponent<Recorder>();
    r->StartCoroutine(CoEveryFrame());
    int fixed = 0;
    FrameLoop::AddHook(FrameLoop::Phase::FixedStep, [&] {
        ++fixed;
        order.push_back("fixed");
    });
    FrameLoop::AddHook(FrameLoop::Phase::Tweens, [] { order.push_back("tweens"); });

    FrameLoop::Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "fixed", "tweens"}));

    order.clear();
    Destroy(go);
    // An object marked by Destroy still gets its update and its routine in this frame; it goes
    // only after the tweens.
    FrameLoop::Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "fixed", "tweens", "destroy"}))
        << "destruction comes last in the frame";

    fixed = 0;
    FrameLoop::Step(0.1f);  // five fixed steps of 0.02 s
    EXPECT_EQ(fixed, 5);
    Time::SetTimeScale(0.5f);
    fixed = 0;
    FrameLoop::Step(0.08f);  // 0.04 s of scaled time
    EXPECT_EQ(fixed, 2);
    Time::SetTimeScale(0);
    fixed = 0;
    // A whole second at scale 0 yields no fixed step and no delta time, while the unscaled delta
    // still reports it.
    FrameLoop::Step(1.0f);
    EXPECT_EQ(fixed, 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
}

}  // namespace
