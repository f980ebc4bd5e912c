// Tweens: the end value exactly at the duration on unscaled time, killing, destroyed targets, and one
// tween per property of a target.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// Starts tweens on a window object, steps the frame loop at 60 frames a second and checks values,
// handles and callbacks on exact frames. With this step 30 frames make half a second, which is why
// the tests can look one frame before an end and again on it. The fixture supplies a transform to
// move and scale and a canvas group to fade, and takes the window down afterwards unless the test
// already did. A separate test checks the easing curves as plain functions.
constexpr float FRAME = 1.0f / 60;

void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Step(FRAME);
}

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        go = GameObject::Create("Window");
        window = go;
        group = go->AddComponent<CanvasGroup>();
    }
    void TearDown() override {
        // The pause test leaves the time scale at 0, so it is restored here for whatever runs
        // next, even after a failed ASSERT.
        Time::SetTimeScale(1);
        if (window) DestroyImmediate(window.Get());  // a test may have destroyed it already
    }
    Transform& T() { return go->GetTransform(); }
    GameObject* go = nullptr;
    Ref<GameObject> window;
    CanvasGroup* group = nullptr;
};

TEST_F(TweenTest, EachKindEndsExactlyAtItsDurationOnUnscaledTimeWithTheGameStopped) {
    ASSERT_NE(TweenSystem::Current(), nullptr) << "the runtime runs the tweens";
    Time::SetTimeScale(0);  // a pause window opening over a stopped game
    // 0.1 has no exact binary form, so a position that crept up by small additions could miss it
    // by a rounding error. The equality below asks for the end value itself.
    const Vec3 to(12.5f, -3.25f, 0.1f);
    std::vector<std::string> done;
    Tween::LocalMove(T(), to, 0.5f).OnComplete([&] { done.push_back("move"); });
    // The scale, and the alpha below, are set to 0 before their tweens start so that there is a
    // distance to cover up to 1.
    T().SetLocalScale(Vec3(0));
    Tween::Scale(T(), 1.0f, 0.5f).OnComplete([&] { done.push_back("scale"); });
    group->SetAlpha(0);
    Tween::Fade(*group, 1.0f, 0.5f).OnComplete([&] { done.push_back("fade"); });

    Frames(29);  // 29/60 s
    EXPECT_TRUE(done.empty());
    EXPECT_NE(T().LocalPosition(), to);
    EXPECT_GT(T().LocalPosition().x, 0.0f) << "it moved on while the time scale was 0";
    EXPECT_LT(group->Alpha(), 1.0f);
    // Thirty float additions of 1/60 need not add up to exactly 0.5, yet the tweens must end in
    // this step and not one later.
    Frames(1);  // 30/60 s = the duration
    EXPECT_EQ(done, (std::vector<std::string>{"move", "scale", "fade"}));
    EXPECT_EQ(T().LocalPosition(), to) << "exactly the end value";
    EXPECT_EQ(T().LocalScale(), Vec3(1));
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(TweenSystem::Current()->RunningCount(), 0u);
    Frames(5);
    EXPECT_EQ(done.size(), 3u) << "a callback runs once";
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallbackUnlessAskedToComplete) {
    bool called = false;
    TweenHandle h = Tween::LocalMove(T(), {100, 0, 0}, 1.0f).OnComplete([&] { called = true; });
    Frames(30);
    ASSERT_TRUE(h.IsActive());
    const Vec3 at = T().LocalPosition();
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    // Another full second, well past the point where the move would have ended.
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(T().LocalPosition(), at) << "it stays where it was killed";
    h.Kill();  // an ended handle does nothing
    // A callback given to an ended handle is dropped: it runs neither at once nor in the next
    // frame.
    h.OnComplete([&] { called = true; });
    Frames(1);
    EXPECT_FALSE(called);

    TweenHandle c = Tween::Fade(*group, 0.0f, 1.0f).OnComplete([&] { called = true; });
    Frames(1);
    c.Kill(true);
    EXPECT_TRUE(called) << "kill with completion runs the callback";
    EXPECT_EQ(group->Alpha(), 0.0f) << "and jumps to the end";
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    bool called = false;
    // One tween targets the transform and the other the canvas group component; destroying their
    // object has to end both.
    TweenHandle h = Tween::Scale(T(), 2.0f, 0.5f).OnComplete([&] { called = true; });
    TweenHandle f = Tween::Fade(*group, 0.0f, 0.5f).OnComplete([&] { called = true; });
    Frames(10);
    Destroy(go);  // at the end of this frame
    // Both tweens would have finished within these frames, so a callback that survived the target
    // would show.
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(TweenSystem::Current()->RunningCount(), 0u);
}

TEST_F(TweenTest, ASecondTweenOfTheSamePropertyReplacesTheFirst) {
    std::vector<std::string> done;
    TweenHandle first = Tween::LocalMove(T(), {60, 0, 0}, 1.0f).OnComplete([&] { done.push_back("first"); });
    Tween::Fade(*group, 0.0f, 1.0f).OnComplete([&] { done.push_back("fade"); });
    Frames(30);
    const Vec3 halfway = T().LocalPosition();
    TweenHandle second = Tween::LocalMove(T(), {0, 0, 0}, 0.5f).OnComplete([&] { done.push_back("second"); });
    EXPECT_FALSE(first.IsActive()) << "killed by the second";
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_LT(T().LocalPosition().x, halfway.x) << "the second starts from where the first had got to";
    // The fade needs 60 frames and has had 30 + 1 + 29. The second move needs 30 and has had 1 +
    // 29, so both finish in the last of these.
    Frames(29);
    // Both end in this step, in the order they started; the first move never completes.
    EXPECT_EQ(done, (std::vector<std::string>{"fade", "second"})) << "the fade, another property, ran on";
    EXPECT_EQ(T().LocalPosition(), Vec3(0));
}

TEST_F(TweenTest, CallbacksMayStartTweensAndAFailingOneIsAnErrorLine) {
    LogCapture log;
    int steps = 0;
    Tween::LocalMove(T(), {1, 0, 0}, 0.0f).OnComplete([&] {
        ++steps;
        // Started from a callback, while the system is still working through its tweens. Waiting
        // for the next step keeps tweens of length 0 that start one another from looping within a
        // single frame.
        Tween::LocalMove(T(), {2, 0, 0}, 0.0f).OnComplete([&] {
            ++steps;
            throw std::runtime_error("window gone");
        });
    });
    // Starts after the move and must still end in the same step, although the move's callback adds
    // a tween in between.
    Tween::Scale(T(), 3.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(steps, 1) << "a 0 s tween ends in the next step; the one its callback started waits a frame";
    EXPECT_EQ(T().LocalScale(), Vec3(3));
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(T().LocalPosition(), Vec3(2, 0, 0));
    // The exception does not leave the frame loop; its text is logged behind the name of the
    // callback.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Tween.OnComplete: window gone"));
}

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndStayInsideTheEnds) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Input outside 0 to 1 is held at the nearer end, and NaN counts as 0.
        EXPECT_EQ(Easing::Evaluate(e, -2.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 5.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
    }
    // OutQuad gives 1 - (1 - 0.5)^2 = 0.75. InOutQuad gives 2 * 0.25^2 = 0.125 in its first half.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    // The input is clamped but the result is not, so a caller may receive values above 1 on the
    // way.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f) << "overshoots before it settles";
}

}  // namespace
