// Animators: boolean parameters, transitions on them, Play and IsInState, timed states, restarts on
// activation, and machines in level files that do not hold together.
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace {

// A sixtieth of a second is far shorter than the 0.5 and 0.2 second states below, so tests that
// step by it count transitions, not elapsed time.
constexpr float FRAME = 1.0f / 60;

// The sponge's machine: up and down strokes follow two booleans; a timed throw returns to idle.
GameObject* Sponge(const char* extra = "") {
    // The raw text already closes the states array, so extra lands after it, still inside the
    // Animator's own object. It has to begin with a comma to keep the JSON valid; the empty
    // default adds nothing.
    const std::string text = std::string(R"({"name": "Sponge", "components": [{"type": "Animator",
        "parameters": ["isUp", "isDown"], "defaultState": "Idle", "states": [
          {"name": "Idle", "transitions": [{"to": "Up", "when": "isUp"}, {"to": "Down", "when": "isDown"}]},
          {"name": "Up", "transitions": [{"to": "Idle", "when": "isUp", "is": false}]},
          {"name": "Down", "transitions": [{"to": "Idle", "when": "isDown", "is": false}]},
          {"name": "Throw", "length": 0.5, "next": "Idle"},
          {"name": "Flap", "length": 0.2, "loop": true},
          {"name": "death1"}])") +
                             extra + "}]}";
    // Tests get an instance of the template, not the template itself, which is why the error lines
    // further down name the object Sponge(Clone).
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(text), "Prefab/Tool/Sponge.json");
    return Instantiate(*t);
}

TEST(AnimatorTest, TransitionsFollowTheBooleansFrameByFrame) {
    GameObject* go = Sponge();
    auto* a = go->GetComponent<Animator>();
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->GetBool("isUp"));

    // The order the sponge sets them in: "isDown" true then "isUp" false.
    a->SetBool("isDown", true);
    a->SetBool("isUp", false);
    EXPECT_TRUE(a->GetBool("isDown"));
    EXPECT_TRUE(a->IsInState("Idle")) << "transitions are taken when the machine steps";
    // The first step takes Idle to Down because isDown is true. The second finds Down's only exit,
    // isDown being false, unmet.
    FrameLoop::Step(FRAME);
    EXPECT_TRUE(a->IsInState("Down"));
    FrameLoop::Step(FRAME);
    EXPECT_TRUE(a->IsInState("Down")) << "it stays while the condition holds";

    // Down has no direct way to Up. The first step leaves for Idle because isDown is now false,
    // and the second finds isUp true and goes on to Up. Taking both in one step would fail the
    // Idle check between them.
    a->SetBool("isUp", true);
    a->SetBool("isDown", false);
    FrameLoop::Step(FRAME);
    EXPECT_TRUE(a->IsInState("Idle")) << "one transition a frame";
    FrameLoop::Step(FRAME);
    EXPECT_TRUE(a->IsInState("Up"));
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Up");
}

TEST(AnimatorTest, PlaySwitchesAtOnceAndTimedStatesEndAsDeclared) {
    GameObject* go = Sponge();
    auto* a = go->GetComponent<Animator>();
    // Idle declares no transition to death1, so Play reaches it without one, and no step is needed
    // before the state reads as changed.
    a->Play("death1");
    EXPECT_TRUE(a->IsInState("death1")) << "a fly's second contact sees it dead within the same frame";
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("death1"));
    EXPECT_FALSE(a->IsInState("Idle"));

    a->Play("Throw");
    // 0.3 of Throw's 0.5 seconds gives a normalized time of 0.6. The next 0.3 brings the total to
    // 0.6 seconds, so Throw ends at 0.5 and Idle starts with the remaining 0.1 on its clock.
    a->Advance(0.3f);
    EXPECT_TRUE(a->IsInState("Throw"));
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.6f, 1e-5f);
    a->Advance(0.3f);
    EXPECT_TRUE(a->IsInState("Idle")) << "after its 0.5 seconds";
    EXPECT_NEAR(a->GetCurrentStateInfo().time, 0.1f, 1e-5f) << "the time left over carries on";

    a->Play("Flap");
    // 0.5 seconds over a length of 0.2 is 2.5 rounds. Normalized time counts whole loops and does
    // not wrap back to 0.5.
    a->Advance(0.5f);
    EXPECT_TRUE(a->IsInState("Flap")) << "a looping state keeps playing";
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 2.5f, 1e-4f);

    a->Play("Throw");
    // Ten seconds would run past Throw's end many times over if the clock moved. This comes last
    // because the speed stays at 0 on this animator.
    a->speed = 0;
    a->Advance(10);
    EXPECT_TRUE(a->IsInState("Throw")) << "speed 0 holds the clock";
}

TEST(AnimatorTest, UndeclaredNamesAreOneErrorLineEachAndChangeNothing) {
    GameObject* go = Sponge();
    auto* a = go->GetComponent<Animator>();
    // Capturing starts once the sponge is built, so the exact comparison at the end covers just
    // the calls made here.
    LogCapture log;
    a->Play("Two");
    // Each bad call is made twice, yet the list expects two lines for the four calls: a repeated
    // name is not reported again. GetBool on the undeclared name has also run by then and answers
    // false.
    a->Play("Two");
    a->SetBool("isLeft", true);
    a->SetBool("isLeft", true);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->GetBool("isLeft"));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Animator on Sponge(Clone): no state \"Two\" to play",
                                        "Animator on Sponge(Clone): no parameter \"isLeft\""}));
}

TEST(AnimatorTest, ActivationAgainStartsTheMachineAfresh) {
    GameObject* go = Sponge();
    auto* a = go->GetComponent<Animator>();
    a->SetBool("isUp", true);
    FrameLoop::Step(FRAME);
    ASSERT_TRUE(a->IsInState("Up"));
    // Both the state and the parameters have to reset. If isUp stayed true, the machine would
    // leave Idle again on its next step.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->GetBool("isUp"));
    // An inactive object's machine does not step.
    a->SetBool("isDown", true);
    go->SetActive(false);
    FrameLoop::Step(FRAME);
    go->SetActive(true);
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST(AnimatorTest, AMachineThatDoesNotHoldTogetherIsOneErrorLineAndTheRestWorks) {
    // Each row pairs a states array with the part of the error line that is particular to it.
    // Every array keeps an Idle, listed first, and an Up, since the shared checks in the loop
    // start in Idle and play Up.
    const struct {
        const char* states;
        const char* what;
    } cases[] = {
        {R"([{"name": "Idle", "transitions": [{"to": "Gone", "when": "isUp"}]}, {"name": "Up"}])",
         "state \"Idle\": no state \"Gone\" to go to, transition dropped"},
        {R"([{"name": "Idle", "transitions": [{"to": "Up", "when": "isLeft"}]}, {"name": "Up"}])",
         "state \"Idle\": no parameter \"isLeft\", transition dropped"},
        {R"([{"name": "Idle"}, {"name": "Idle"}, {"name": "Up"}])", "state \"Idle\" is declared twice"},
        {R"([{"name": "Idle", "length": -1, "next": "Up"}, {"name": "Up"}])",
         "state \"Idle\": length must be 0 or more"},
        {R"([{"name": "Idle", "length": 1, "next": "Nowhere"}, {"name": "Up"}])",
         "state \"Idle\": no next state \"Nowhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.states);
        // A new capture for each row keeps the count of one error from including earlier rows.
        LogCapture log;
        const std::string text = std::string(R"({"name": "fly", "components": [{"type": "Animator",
            "parameters": ["isUp"], "states": )") +
                                 c.states + "}]}";
        // The faults are reported while the template is built, and the errors are read before
        // Instantiate, so the single line belongs to loading.
        GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(text), "Prefab/Fly/fly.json");
        ASSERT_NE(t, nullptr);
        const auto errors = log.Messages(LogLevel::Error);
        // This has to stop the test on a mismatch, because the lines after it index errors[0].
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("Prefab/Fly/fly.json: /components/0: Animator on fly: "), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        GameObject* go = Instantiate(*t);
        auto* a = go->GetComponent<Animator>();
        EXPECT_TRUE(a->IsInState("Idle"));
        a->Play("Up");
        EXPECT_TRUE(a->IsInState("Up"));
        // Up has no length and no transitions in these arrays, so two seconds pass without a
        // change of state and the parameter keeps its value.
        a->SetBool("isUp", true);
        a->Advance(2);
        EXPECT_TRUE(a->GetBool("isUp"));
        DestroyImmediate(go);
    }

    // Bad shapes inside the states are field errors at their place, and the list keeps its default.
    LogCapture log;
    // The transition lacks "when". Unlike an unknown target, which costs just that transition, a
    // wrong shape rejects the whole states list, so even Idle is absent at the end. The expected
    // path leads to the first transition of the first state.
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(R"({"name": "fly", "components": [
        {"type": "Animator", "states": [{"name": "Idle", "transitions": [{"to": "Up"}]}]}]})"),
                                                 "Prefab/Fly/fly2.json");
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(
        errors[0].find("fly2.json: /components/0/states: [0]: transitions: [0]: a transition needs \"to\" "
                       "and \"when\" (Animator on fly)"),
        std::string::npos)
        << errors[0];
    EXPECT_TRUE(t->GetComponent<Animator>()->states.empty());
}

}  // namespace
