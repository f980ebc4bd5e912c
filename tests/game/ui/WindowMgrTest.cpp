/*
 * Opens and closes windows through WindowMgr and checks their layer, order, groups, masks,
 * animations and hooks. Each test first writes window templates as assets, then loads the UI
 * scene, whose root supplies the layer canvases, and only then asks for windows. Probe windows
 * record their hooks, so tests can check which ran, in what order and how often. Animated cases
 * advance with world.Step, and the counts are read before and after the point where a tween should
 * end.
 */
#include "game/ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/UIRootTwoD.h"
#include "tests/game/ui/UiScene.h"

namespace scour {

// Windows that write down which hooks ran, in order.
template <class T>
class Probe : public BaseWindowWrapper<T> {
  public:
    // The counters stand beside the list because most tests only ask how often a window finished
    // opening or closing, while the list also shows the order.
    std::vector<std::string> calls;
    int opened = 0, closed = 0;
    void InitCtrl() override { calls.push_back("InitCtrl"); }
    void OnPreOpen() override { calls.push_back("PreOpen"); }
    void InitMsg() override { calls.push_back("InitMsg"); }
    void OnOpen() override {
        calls.push_back("Open");
        ++opened;
    }
    void ClearMsg() override { calls.push_back("ClearMsg"); }
    void OnPreClose() override { calls.push_back("PreClose"); }
    void OnClose() override {
        calls.push_back("Close");
        ++closed;
        // OnClose is the one hook here that also runs the base version; the others only record the
        // call.
        BaseWindow::OnClose();
    }
};
// The manager knows a window by its type name, so windows that exist side by side need a class
// each.
class ProbeA : public Probe<ProbeA> {};
class ProbeB : public Probe<ProbeB> {};
class ProbeC : public Probe<ProbeC> {};
class NotAWindow : public engine::Component {};

namespace {

using engine::ComponentRegistry;
using engine::LogLevel;
using engine::Vec3;

// The fixture is built anew for every test, while the registry is reached through static calls and
// may still hold the name. The look-up keeps a later test from registering it twice.
template <class T>
void RegisterOnce(const char* name) {
    if (!ComponentRegistry::Find(name)) ComponentRegistry::Register<T>(name);
}

// The constructor writes the scene but does not load it, so a test can add its templates first.
// The manager is a shared instance and some tests compare its whole lists, so each needs it to
// start with none of its windows open.
class WindowMgrTest : public ::testing::Test {
  protected:
    WindowMgrTest() {
        RegisterOnce<ProbeA>("ProbeA");
        RegisterOnce<ProbeB>("ProbeB");
        RegisterOnce<ProbeC>("ProbeC");
        RegisterOnce<NotAWindow>("NotAWindow");
        test::WriteUiRoot(world);
    }
    // A failing ASSERT returns from Load only, so the test that called it still runs on after the
    // failure is recorded.
    void Load() { ASSERT_TRUE(engine::SceneManager::LoadScene("UI")); }
    void Template(const std::string& cls, const std::string& info, const std::string& children = "[]") {
        world.WriteAsset("ui/Win_" + cls + ".json", test::WindowTemplate(cls, info, children));
    }
    // This is more than a look-up: GetWindow makes a window that was not asked for before, as the
    // group test relies on for ProbeB. The result is null if there is no window or it has another
    // type.
    template <class T>
    T* Get() {
        return dynamic_cast<T*>(WindowMgr::Instance().GetWindow(engine::TypeNameOf<T>()));
    }
    WindowMgr& mgr = WindowMgr::Instance();
    test::TestWorld world;
};

TEST_F(WindowMgrTest, AWindowIsMadeOnceUnderItsLayerCanvasAndOpensOnce) {
    Template("ProbeA", R"("windowType": "Tips")");
    Load();
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetGameObject().Name(), "Win_ProbeA");
    EXPECT_EQ(a->GetTransform().Parent(), &UIRootTwoD::Instance()->tipCanvas->GetTransform());
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->calls, (std::vector<std::string>{"InitCtrl", "PreOpen", "InitMsg", "Open"}));
    // The template holds just the window and its WindowInfo, so the group found here must have
    // been added while the window was made.
    EXPECT_NE(a->GetComponent<engine::CanvasGroup>(), nullptr) << "a canvas group is added when missing";

    mgr.OpenWindow<ProbeA>();
    EXPECT_EQ(mgr.openList, std::vector<std::string>{"ProbeA"});
    EXPECT_EQ(a->opened, 1);
    EXPECT_EQ(Get<ProbeA>(), a);

    mgr.CloseWindow<ProbeA>();
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_TRUE(mgr.openList.empty());
    EXPECT_EQ(a->calls.back(), "Close");
    // The number of recorded hooks is kept so that even one extra hook run by the second close
    // would show.
    const size_t calls = a->calls.size();
    mgr.CloseWindow<ProbeA>();
    EXPECT_EQ(a->calls.size(), calls) << "closing a closed window does nothing";
}

TEST_F(WindowMgrTest, OpeningAWindowOfAGroupClosesTheOthersOfThatGroupOnly) {
    Template("ProbeA", R"("group": 3)");
    Template("ProbeB", R"("group": 3)");
    Template("ProbeC", R"("group": 0)");
    Load();
    // A and B are opened straight through DoOpen so that both are open in group 3 at once.
    mgr.OpenWindow<ProbeC>();
    mgr.OpenWindow<ProbeA>();
    // DoOpen goes past the manager and its closing of the group, so A stays open beside B, and B's
    // name is listed by hand. The list then runs C, A, B; closing A leaves C, B; opening A again
    // drops B and gives C, A.
    Get<ProbeB>()->DoOpen();
    mgr.openList.push_back("ProbeB");
    mgr.CloseWindow<ProbeA>();
    mgr.OpenWindow<ProbeA>();
    EXPECT_FALSE(Get<ProbeB>()->hasOpen) << "B shares A's group";
    EXPECT_TRUE(Get<ProbeC>()->hasOpen) << "group 0 is no group";
    EXPECT_EQ(mgr.openList, (std::vector<std::string>{"ProbeC", "ProbeA"}));

    // Group 0 is left alone only when another window opens. Asked for directly, it is closed like
    // any other group, so C goes and A in group 3 stays.
    mgr.CloseGroupWindow(0);
    EXPECT_FALSE(Get<ProbeC>()->hasOpen);
    EXPECT_TRUE(Get<ProbeA>()->hasOpen);
}

TEST_F(WindowMgrTest, ANewlyOpenedWindowGoesOnTopOfItsLayer) {
    Template("ProbeA", "");
    Template("ProbeB", "");
    Load();
    mgr.OpenWindow<ProbeA>();
    mgr.OpenWindow<ProbeB>();
    // Without the reopening, A would stay the first child and lie under B. The last child is drawn
    // on top, so opening has to move the window to the end each time.
    mgr.CloseWindow<ProbeA>();
    mgr.OpenWindow<ProbeA>();
    const auto& kids = UIRootTwoD::Instance()->normalCanvas->GetTransform().Children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids.back(), &Get<ProbeA>()->GetTransform());
}

TEST_F(WindowMgrTest, MissingTemplatesAndComponentsAreReportedOnceAndRemembered) {
    world.WriteAsset("ui/Win_Bare.json", R"({"name": "Bare", "components": [{"type": "NotAWindow"}]})");
    Load();
    engine::LogCapture capture;
    mgr.OpenWindow("Nope");
    mgr.OpenWindow("Nope");
    mgr.OpenWindow("Bare");
    const auto errors = capture.Messages(LogLevel::Error);
    // The failed load is reported once, for the first request, because the null kept in allList
    // stops a second try. The failure to open is reported for each request, hence 2.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "无法获得窗口Nope资源！"), 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "open window fail window is null Nope"), 2);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "预制上没有挂对应的脚本:Bare"));
    EXPECT_TRUE(mgr.allList.contains("Nope"));
    EXPECT_FALSE(mgr.allList.at("Nope"));
}

TEST_F(WindowMgrTest, ClosingAWindowNeverAskedForMakesItHiddenAndSaysNothing) {
    Template("ProbeA", R"("windowType": "Modal")");
    Load();
    engine::LogCapture capture;
    // Closing fetches the window like opening does, so it is made here under its own layer canvas,
    // but it must not become visible.
    mgr.CloseWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &UIRootTwoD::Instance()->modalCanvas->GetTransform());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(WindowMgrTest, MasksSitDirectlyBehindTheirWindowAndAreReused) {
    Template("ProbeA", R"("mask": true)");
    Template("ProbeB", R"("mask": true)");
    Template("ProbeC", R"("mask": true)");
    Load();
    mgr.OpenWindow<ProbeA>();
    mgr.OpenWindow<ProbeB>();
    ASSERT_NE(Get<ProbeA>()->mask, nullptr);
    ASSERT_NE(Get<ProbeB>()->mask, nullptr);
    EXPECT_NE(Get<ProbeA>()->mask, Get<ProbeB>()->mask);
    EXPECT_EQ(mgr.maskItemViewList.size(), 2u);
    engine::Transform& b = Get<ProbeB>()->GetTransform();
    engine::GameObject* maskB = Get<ProbeB>()->mask->ItemGO();
    EXPECT_EQ(maskB->Name(), "Mask");
    EXPECT_EQ(maskB->GetTransform().Parent(), b.Parent());
    // Siblings are drawn in order, so an index one below the window's puts the mask over
    // everything older in the layer and under its own window.
    EXPECT_EQ(maskB->GetTransform().GetSiblingIndex() + 1, b.GetSiblingIndex());
    EXPECT_EQ(Get<ProbeB>()->mask->State(), UIMaskState::Use);

    // The pointer is kept because the window lets go of its mask on closing, while the manager
    // keeps the mask, hidden and free, in its list. That is why the list stays at 2 when C opens.
    MaskItemView* first = Get<ProbeA>()->mask;
    mgr.CloseWindow<ProbeA>();
    EXPECT_EQ(Get<ProbeA>()->mask, nullptr);
    EXPECT_EQ(first->State(), UIMaskState::None);
    EXPECT_FALSE(first->ItemGO()->ActiveSelf());
    mgr.OpenWindow<ProbeC>();
    EXPECT_EQ(Get<ProbeC>()->mask, first) << "a free mask is lent again before a new one is made";
    EXPECT_EQ(mgr.maskItemViewList.size(), 2u);
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationKeepsOneMask) {
    Template("ProbeA", R"("mask": true, "closeAnimType": "Scale", "animTime": 0.3)");
    Load();
    mgr.OpenWindow<ProbeA>();
    MaskItemView* held = Get<ProbeA>()->mask;
    mgr.CloseWindow<ProbeA>();
    // Three steps leave the close animation unfinished. The mask goes back only when the close is
    // complete, so the window still holds it and the reopening must not ask for another.
    world.Step(3);
    mgr.OpenWindow<ProbeA>();
    EXPECT_EQ(Get<ProbeA>()->mask, held);
    EXPECT_EQ(mgr.maskItemViewList.size(), 1u) << "no second mask is borrowed";
    world.Step(30);
    mgr.CloseWindow<ProbeA>();
    world.Step(30);
    EXPECT_FALSE(held->ItemGO()->ActiveSelf()) << "the one mask goes back with the window";
    EXPECT_EQ(held->State(), UIMaskState::None);
}

TEST_F(WindowMgrTest, TheCloseCatcherLiesBeneathTheContentAndClosesTheWindow) {
    // The Panel gives the window some content, so being child 0 means something: the catcher is
    // drawn first, and the panel lies over it.
    Template("ProbeA", R"("closeOnEmpty": true, "closeAnimType": "Alpha", "animTime": 0.2)",
             R"([{"name": "Panel", "transform": {"type": "RectTransform"}}])");
    Load();
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    ASSERT_TRUE(a->emptyClose);
    EXPECT_EQ(a->emptyClose->Name(), "EmptyClose");
    EXPECT_EQ(a->GetTransform().GetChild(0), &a->emptyClose->GetTransform());
    a->emptyClose->GetComponent<engine::Button>()->Click();
    // hasOpen turns false as soon as the close begins, while the object stays active until the
    // animation ends, so the two must not be used for one another.
    EXPECT_FALSE(a->hasOpen);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf()) << "the close animation plays";
    world.Step(20);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
}

TEST_F(WindowMgrTest, ASecondUiRootDestroysItself) {
    Load();
    UIRootTwoD* first = UIRootTwoD::Instance();
    // The second root names no canvases, since it is gone by the time LoadScene returns and never
    // replaces the first.
    world.WriteAsset("scenes/Other.json",
                     R"({"objects": [{"name": "UIRoot2", "components": [{"type": "UIRootTwoD"}]}]})");
    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
    EXPECT_EQ(UIRootTwoD::Instance(), first) << "the first root is kept across the load";
    EXPECT_EQ(engine::FindGameObject("UIRoot2"), nullptr);
    EXPECT_EQ(capture.Messages(LogLevel::Info), std::vector<std::string>{" UIRoot2D Already Awaked !!! "});
}

// Each animation type: where the window starts, that it gets there in animTime of unscaled time even
// with the game stopped, and that OnOpen / OnClose run once at the end.
struct AnimCase {
    const char* type;
    // The state read right after OpenWindow, before any step, so the window must be put there by
    // the call and not by the tween's first update.
    Vec3 startPos, startScale;
    float startAlpha;
    // The state left when the close has ended. In the four cases below it equals the start state,
    // since closing plays the opening backwards.
    Vec3 closedPos, closedScale;
    float closedAlpha;
};

class WindowAnimTest : public WindowMgrTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(WindowAnimTest, OpensAndClosesOverAnimTimeWithTheGameStopped) {
    const AnimCase& c = GetParam();
    Template("ProbeA", std::string(R"("openAnimType": ")") + c.type + R"(", "closeAnimType": ")" + c.type +
                           R"(", "animTime": 0.5, "defaultPos": [0, -900, 0], "openPos": [0, 40, 0])");
    Load();
    engine::Time::SetTimeScale(0.0f);
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    engine::Transform& t = a->GetTransform();
    EXPECT_EQ(t.LocalPosition(), c.startPos);
    EXPECT_EQ(t.LocalScale(), c.startScale);
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), c.startAlpha);
    EXPECT_EQ(a->opened, 0);
    // With 15 steps as the half way point, the 0.5 s take 30 steps. The 16 that follow make 31,
    // one more than needed, so rounding cannot leave the tween just short of its end.
    world.Step(15);
    EXPECT_EQ(a->opened, 0) << "half way";
    world.Step(16);
    EXPECT_EQ(a->opened, 1);
    EXPECT_EQ(t.LocalPosition(), Vec3(0, 40, 0));
    EXPECT_EQ(t.LocalScale(), Vec3(1));
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.0f);

    mgr.CloseWindow<ProbeA>();
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    world.Step(31);
    EXPECT_EQ(a->closed, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(t.LocalPosition(), c.closedPos);
    EXPECT_EQ(t.LocalScale(), c.closedScale);
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), c.closedAlpha);
}

TEST_P(WindowAnimTest, ClosingWhileOpeningAndReopeningWhileClosingKillTheRunningTween) {
    const AnimCase& c = GetParam();
    Template("ProbeA", std::string(R"("openAnimType": ")") + c.type + R"(", "closeAnimType": ")" + c.type +
                           R"(", "animTime": 0.5, "defaultPos": [0, -900, 0], "openPos": [0, 40, 0])");
    Load();
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    world.Step(10);
    mgr.CloseWindow<ProbeA>();
    // The 40 steps outlast the 30 of a full animation, so a tween that was not killed would have
    // had time to call its hook.
    world.Step(40);
    EXPECT_EQ(a->opened, 0) << "the killed open never calls OnOpen";
    EXPECT_EQ(a->closed, 1);

    mgr.OpenWindow<ProbeA>();
    world.Step(40);
    mgr.CloseWindow<ProbeA>();
    world.Step(10);
    mgr.OpenWindow<ProbeA>();
    // The close was cut off after 10 of its 30 steps. So closed stays at 1 from the first round,
    // while opened reaches 2: once for the full opening before it and once for the reopening.
    EXPECT_EQ(a->closed, 1) << "the killed close never calls OnClose";
    world.Step(40);
    EXPECT_EQ(a->closed, 1);
    EXPECT_EQ(a->opened, 2);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(0, 40, 0));
    EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(1));
    EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.0f) << "no fade of the killed close goes on";
}

// These must match the defaultPos and openPos written into the templates of both tests above. Only
// the Position type starts from the default place; the others stay at the open place and change
// scale, alpha or both.
const Vec3 OPEN{0, 40, 0}, DEFAULT{0, -900, 0};
// The last argument names each case after its type. Test names in gtest must be unique and made of
// letters and digits, so a new type string has to keep to that.
INSTANTIATE_TEST_SUITE_P(Types, WindowAnimTest,
                         ::testing::Values(AnimCase{"Position", DEFAULT, Vec3(1), 1, DEFAULT, Vec3(1), 1},
                                           AnimCase{"Scale", OPEN, Vec3(0), 1, OPEN, Vec3(0), 1},
                                           AnimCase{"Alpha", OPEN, Vec3(1), 0, OPEN, Vec3(1), 0},
                                           AnimCase{"ScaleAndAlpha", OPEN, Vec3(0), 0, OPEN, Vec3(0), 0}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(WindowMgrTest, NoneAndCustomRunTheHooksAtOnceAndCustomSaysItIsNotMade) {
    Template("ProbeA", R"("openAnimType": "None", "closeAnimType": "None", "mask": true)");
    Template("ProbeB", R"("openAnimType": "Custom", "closeAnimType": "Custom")");
    Load();
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    // No step comes between the calls and the checks, so the hooks must run inside OpenWindow and
    // CloseWindow, and the mask must be given back there too.
    EXPECT_EQ(a->opened, 1);
    mgr.CloseWindow<ProbeA>();
    EXPECT_EQ(a->closed, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->mask, nullptr);

    engine::LogCapture capture;
    mgr.OpenWindow<ProbeB>();
    EXPECT_EQ(Get<ProbeB>()->opened, 1);
    mgr.CloseWindow<ProbeB>();
    EXPECT_EQ(Get<ProbeB>()->closed, 1);
    // One message comes from the opening and one from the closing; both hooks still run, so a
    // Custom window opens and closes without an animation.
    EXPECT_EQ(capture.Messages(LogLevel::Error), (std::vector<std::string>{"未实现", "未实现"}));
}

TEST_F(WindowMgrTest, DoCloseWithoutPlayClosesAtOnceForEveryType) {
    Template("ProbeA", R"("openAnimType": "Scale", "closeAnimType": "Scale")");
    Load();
    mgr.OpenWindow<ProbeA>();
    ProbeA* a = Get<ProbeA>();
    // The opening animation has only just begun, and false asks for a close without one. The steps
    // afterwards give the interrupted opening time to call OnOpen, which it must not do.
    a->DoClose(false);
    EXPECT_EQ(a->closed, 1);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    world.Step(30);
    EXPECT_EQ(a->opened, 0);
}

}  // namespace
}  // namespace scour
