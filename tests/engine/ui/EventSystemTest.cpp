// Clicks and the UI ray cast: a click is a press and a release over the same button; the front-most
// element under the pointer takes it; canvas groups fade, gate and let the ray cast through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "tests/support/PointerFrames.h"
using namespace engine;

namespace {

using testing_support::Down;
using testing_support::Move;
using testing_support::Tap;
using testing_support::Up;

// Builds small canvases in code, sends pointer presses, moves and releases through frames, and
// checks which buttons click and what the ray cast finds. The fixture puts one button in the
// middle of a 720 by 1280 screen and counts its clicks; tests add further boxes, canvas groups and
// canvases around it. A pointer position goes through the ray cast to the front-most graphic and
// from there up to a button, whose onClick then runs its listeners. Further canvases go into the
// fixture's list so that they are destroyed with the rest.
GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// A box of `size` units centred at `centre` (canvas units from the canvas's lower-left corner), with
// an image so that the ray cast can hit it.
GameObject* Box(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    auto& r = static_cast<RectTransform&>(go->GetTransform());
    // True for a box placed directly on a root canvas. Its anchors then sit in the lower-left
    // corner and `centre` counts from there; any other box is anchored to the middle of its parent
    // and `centre` is an offset from that. A box at {0, 50} in a parent centred at {360, 200}
    // lands at {360, 250}.
    const bool top = dynamic_cast<RectTransform*>(parent.GetTransform().Parent()) == nullptr &&
                     parent.GetComponent<Canvas>();
    r.SetAnchorMin(top ? Vec2(0) : Vec2(0.5f));
    r.SetAnchorMax(top ? Vec2(0) : Vec2(0.5f));
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go;
}

struct ClickCount {
    int clicks = 0;
};

class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        canvas = MakeCanvas("Canvas");
        button = Box("Start", *canvas, {360, 640}, {200, 100});
        btn = button->AddComponent<Button>();
        btn->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        for (GameObject* go : made) DestroyImmediate(go);
        DestroyImmediate(canvas);
    }
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    Button* btn = nullptr;
    int clicks = 0;
    std::vector<GameObject*> made;
    // The button covers x 260 to 460 and y 590 to 690. `on` is its middle, `edge` lies 5 units
    // inside its upper right corner, and `off` is well outside.
    const Vec2 on{360, 640}, off{100, 100}, edge{455, 685};
};

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    ASSERT_NE(EventSystem::Current(), nullptr) << "the runtime runs an event system";
    Tap(on);
    EXPECT_EQ(clicks, 1);

    Down(on);
    EXPECT_EQ(clicks, 1) << "a press alone clicks nothing";
    // The button stays the pressed one while the pointer wanders off, which is what lets a return
    // to it still count as a click.
    EXPECT_EQ(EventSystem::Current()->PressedButton(), btn);
    Move(off);
    Move(edge);
    Up(edge);
    EXPECT_EQ(clicks, 2) << "a press and release over the button, wherever the pointer went between";

    Down(on);
    Up(off);
    EXPECT_EQ(clicks, 2) << "pressed over it, released outside: no click";
    EXPECT_EQ(EventSystem::Current()->PressedButton(), nullptr);

    Down(off);
    Up(on);
    EXPECT_EQ(clicks, 2) << "pressed outside, released over it: no click";
}

TEST_F(EventSystemTest, AReleaseOverAnotherButtonClicksNeither) {
    GameObject* other = Box("Other", *canvas, {360, 300}, {200, 100});
    int otherClicks = 0;
    other->AddComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
    Down(on);
    // The middle of Other, which covers y 250 to 350 and so does not overlap Start.
    Up({360, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableOrTakingPartTakeNoClicks) {
    // Each of the three switches is put back before the next is tried, so each has to stop the
    // click on its own.
    btn->SetInteractable(false);
    Tap(on);
    btn->SetInteractable(true);
    btn->SetEnabled(false);
    Tap(on);
    btn->SetEnabled(true);
    button->GetComponent<Image>()->SetRaycastTarget(false);
    Tap(on);
    EXPECT_EQ(clicks, 0);
    button->GetComponent<Image>()->SetRaycastTarget(true);

    Down(on);
    // Being interactable at the press is not enough; it counts at the release too.
    btn->SetInteractable(false);  // turned off while held
    Up(on);
    EXPECT_EQ(clicks, 0);
    btn->SetInteractable(true);
    Tap(on);
    EXPECT_EQ(clicks, 1);
}

// The click observer (the game's click sound) hears each click that runs listeners, before them, and
// no press that clicks nothing.
TEST_F(EventSystemTest, TheClickObserverHearsEveryClickThatRunsItsListeners) {
    GameObject* other = Box("Other", *canvas, {360, 300}, {200, 100});
    other->AddComponent<Button>();
    std::vector<std::string> heard;
    btn->onClick.AddListener([&] { heard.push_back("listener"); });
    Button::SetClickObserver([&](Button& b) {
        // Reads the counter at the moment of the call: a 0 for the first click shows that the
        // fixture's listener had not run yet.
        heard.push_back(b.GetGameObject().Name() + " clicked, listeners so far " + std::to_string(clicks));
    });
    Tap(on);
    Tap({360, 300});
    Down(on);
    Up(off);  // no click
    btn->SetInteractable(false);
    Tap(on);  // no click
    // Besides handing back the old observer, this takes out one that refers to `heard`, a local
    // that ends with the test.
    Button::ClickObserver was = Button::SetClickObserver(nullptr);
    EXPECT_TRUE(was) << "the one before comes back";
    btn->SetInteractable(true);
    Tap(on);  // no observer
    EXPECT_EQ(clicks, 2);
    // Other has no listener of its own, so its line stands alone. The last "listener" comes from
    // the final tap, made without an observer.
    EXPECT_EQ(heard, (std::vector<std::string>{"Start clicked, listeners so far 0", "listener",
                                               "Other clicked, listeners so far 1", "listener"}));
}

TEST_F(EventSystemTest, AGraphicBelowTheButtonCarriesItsClick) {
    // The button's own image does not take the ray cast; its label does, and the click bubbles up.
    button->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* label = Box("Label", *button, {0, 0}, {100, 40});
    label->AddComponent<Text>()->SetText("Start");
    Tap(on);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ListenersAreRemovedOneAtATimeOrAllTogether) {
    std::vector<std::string> heard;
    const ListenerId a = btn->onClick.AddListener([&] { heard.push_back("a"); });
    btn->onClick.AddListener([&] { heard.push_back("b"); });
    // The fixture's own listener and the two added here.
    EXPECT_EQ(btn->onClick.ListenerCount(), 3u);
    EXPECT_TRUE(btn->onClick.RemoveListener(a));
    EXPECT_FALSE(btn->onClick.RemoveListener(a)) << "gone already";
    Tap(on);
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
    EXPECT_EQ(clicks, 1);
    btn->onClick.RemoveAllListeners();
    Tap(on);
    EXPECT_EQ(heard, std::vector<std::string>{"b"});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(btn->onClick.ListenerCount(), 0u);
}

TEST_F(EventSystemTest, RemovingDuringAClickTakesEffectFromTheNextClick) {
    btn->onClick.RemoveAllListeners();
    std::vector<std::string> heard;
    // The ids are declared ahead of the lambdas, which capture them by reference. They are read
    // during the click, when `second` already has its value.
    ListenerId second = 0, third = 0;
    ListenerId first = btn->onClick.AddListener([&] {
        heard.push_back("first");
        btn->onClick.RemoveListener(first);   // itself
        btn->onClick.RemoveListener(second);  // one not reached yet: still hears this click
        btn->onClick.AddListener([&] { heard.push_back("late"); });  // waits for the next click
    });
    second = btn->onClick.AddListener([&] { heard.push_back("second"); });
    third = btn->onClick.AddListener([&] {
        heard.push_back("third");
        // Also removes "late", added earlier in the same click, so the second tap finds nothing to
        // call.
        btn->onClick.RemoveAllListeners();
    });
    Tap(on);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
    heard.clear();
    Tap(on);
    EXPECT_TRUE(heard.empty()) << "every listener was removed during the first click";
    (void)third;
}

struct Window : Component {
    int clicks = 0;
    void OnClickStart() { ++clicks; }
};

TEST_F(EventSystemTest, MemberListenersAreRemovedByThePairAndDropWithTheirObject) {
    GameObject* host = GameObject::Create("Host");
    auto* w = host->AddComponent<Window>();
    // The method is a template argument and the object a plain one; the same pair removes the
    // listener later, so there is no id to keep.
    btn->onClick.AddListener<&Window::OnClickStart>(w);
    Tap(on);
    EXPECT_EQ(w->clicks, 1);
    EXPECT_TRUE(btn->onClick.RemoveListener<&Window::OnClickStart>(w));
    Tap(on);
    EXPECT_EQ(w->clicks, 1);

    btn->onClick.AddListener<&Window::OnClickStart>(w);
    DestroyImmediate(host);  // never unregistered
    Tap(on);                 // would call into a destroyed window
    EXPECT_EQ(clicks, 3) << "the other listeners still run";
    // The listener of the destroyed window is gone from the count as well, leaving the fixture's
    // own.
    EXPECT_EQ(btn->onClick.ListenerCount(), 1u);
}

TEST_F(EventSystemTest, AFailingListenerIsAnErrorLineAndTheNextOneRuns) {
    LogCapture log;
    // Takes out the fixture's listener, so a count of 1 can come only from the listener after the
    // one that throws.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([] { throw std::runtime_error("no window"); });
    btn->onClick.AddListener([this] { ++clicks; });
    Tap(on);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Button.onClick: no window"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsMultiplyAlphaAndGateClicksAndRayCasts) {
    GameObject* window = Box("Window", *canvas, {360, 640}, {600, 800});
    button->GetTransform().SetParent(&window->GetTransform(), false);
    auto& r = static_cast<RectTransform&>(button->GetTransform());
    // Box anchored the button to the canvas corner. Under the window it needs centre anchors and a
    // zero offset to stay in the middle of the screen.
    r.SetAnchorMin(Vec2(0.5f));
    r.SetAnchorMax(Vec2(0.5f));
    r.SetAnchoredPosition(Vec2(0));
    button->GetComponent<Image>()->SetColor({1, 1, 1, 0.8f});
    auto* outer = window->AddComponent<CanvasGroup>();
    auto* inner = button->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // The image's own alpha times both groups above it: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->EffectiveAlpha(), 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(window->GetComponent<Image>()->EffectiveAlpha(), 0.5f) << "groups below do not count";
    inner->SetIgnoreParentGroups(true);
    // With the parent groups ignored, the button's own group still counts: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->EffectiveAlpha(), 0.8f * 0.5f);
    inner->SetIgnoreParentGroups(false);
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->EffectiveAlpha(), 0.8f * 0.5f)
        << "a disabled group counts not";
    outer->SetEnabled(true);

    outer->SetAlpha(0.0f);
    Tap(on);
    EXPECT_EQ(clicks, 1) << "a faded-out window still takes clicks unless its group says otherwise";

    outer->SetInteractable(false);
    Tap(on);
    EXPECT_EQ(clicks, 1) << "not interactable: no click, and the press does not go through either";
    // Being interactable and blocking the ray cast are separate: the window is still hit, so the
    // press stops there.
    EXPECT_FALSE(EventSystem::Current()->RaycastAll(on).empty());
    outer->SetInteractable(true);

    // A button behind the window; with the window's group not blocking, the ray cast passes through.
    GameObject* backCanvas = MakeCanvas("Back", -1);
    made.push_back(backCanvas);
    GameObject* behind = Box("Behind", *backCanvas, {360, 640}, {720, 1280});
    int behindClicks = 0;
    behind->AddComponent<Button>()->onClick.AddListener([&] { ++behindClicks; });
    Tap(on);
    EXPECT_EQ(behindClicks, 0) << "the window is in front";
    outer->SetBlocksRaycasts(false);
    auto hits = EventSystem::Current()->RaycastAll(on);
    // One hit means that the button inside the window is passed over too, although its own group
    // still blocks: the setting of the outer group reaches down to it.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, behind);
    Tap(on);
    EXPECT_EQ(behindClicks, 1);
    // The second click came from the tap before the window stopped blocking; the last tap reached
    // only the button behind.
    EXPECT_EQ(clicks, 2);
}

std::vector<std::string> Names(const std::vector<EventSystem::RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->Name());
    return out;
}

TEST_F(EventSystemTest, TheRayCastListsFrontMostFirstAcrossCanvases) {
    // Made in this order; the higher sorting order is in front whatever the order of making.
    GameObject* top = MakeCanvas("TopCanvas", 5);
    GameObject* mid = MakeCanvas("MidCanvas", 0);  // same order as "Canvas", made later: in front of it
    made.insert(made.end(), {top, mid});
    GameObject* tip = Box("Tip", *top, {360, 640}, {100, 100});
    GameObject* panel = Box("Panel", *mid, {360, 640}, {400, 400});
    Box("PanelIcon", *panel, {0, 0}, {50, 50});
    Box("PanelBack", *mid, {360, 640}, {600, 600});  // later sibling of Panel: in front of it
    (void)tip;
    // TopCanvas comes first with order 5. Mid and Canvas share order 0, so the later one leads;
    // within Mid the later sibling PanelBack precedes Panel, and a child precedes its parent.
    EXPECT_EQ(Names(EventSystem::Current()->RaycastAll(on)),
              (std::vector<std::string>{"Tip", "PanelBack", "PanelIcon", "Panel", "Start"}));
    // At y 400 only PanelBack, which spans 340 to 940, is under the pointer; Panel begins at 440,
    // and Tip and Start at 590.
    EXPECT_EQ(Names(EventSystem::Current()->RaycastAll({360, 400})), (std::vector<std::string>{"PanelBack"}));

    // A changed order counts from the next ray cast, with no other call needed.
    mid->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(Names(EventSystem::Current()->RaycastAll(on)),
              (std::vector<std::string>{"PanelBack", "PanelIcon", "Panel", "Tip", "Start"}));
    // Drawing goes from back to front, the reverse of the hit list, so the front-most canvas is
    // last.
    std::vector<Canvas*> order = EventSystem::Current()->CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->GetGameObject().Name(), "Canvas");
    EXPECT_EQ(order[2]->GetGameObject().Name(), "MidCanvas");

    top->SetActive(false);
    EXPECT_EQ(Names(EventSystem::Current()->RaycastAll(on)),
              (std::vector<std::string>{"PanelBack", "PanelIcon", "Panel", "Start"}));
}

TEST_F(EventSystemTest, ElementsAreFoundByNameOrTheEndOfTheirPath) {
    GameObject* win = Box("Win_Main", *canvas, {360, 200}, {300, 200});
    Box("BtnStart", *win, {0, 50}, {100, 40});
    auto at = EventSystem::LocateElement("BtnStart");
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 360, 1e-3f);
    EXPECT_NEAR(at->y, 250, 1e-3f);
    // A path may begin at any ancestor as long as it runs down to the element, so the parent's
    // name alone or the full path from the canvas both match.
    EXPECT_TRUE(EventSystem::LocateElement("Win_Main/BtnStart"));
    EXPECT_TRUE(EventSystem::LocateElement("Canvas/Win_Main/BtnStart"));
    EXPECT_FALSE(EventSystem::LocateElement("in_Main/BtnStart")) << "whole names only";
    EXPECT_FALSE(EventSystem::LocateElement("Nothing"));
    win->SetActive(false);
    EXPECT_FALSE(EventSystem::LocateElement("BtnStart")) << "inactive elements are not found";
    auto start = EventSystem::LocateElement("Start");
    ASSERT_TRUE(start);
    // The located point serves directly as a pointer position, in the same coordinates that Tap
    // takes.
    Tap(*start);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
