// Event triggers: which object hears the pointer's events, and in what order.
#include "engine/ui/EventTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "tests/support/PointerFrames.h"
using namespace engine;

namespace {

using testing_support::Down;
using testing_support::Move;
using testing_support::Up;

// A box of `size` units at `centre`: canvas units from the canvas's lower-left corner for a child of
// the canvas, units from the parent's centre otherwise. Its image takes the ray cast.
GameObject* Box(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    auto& r = static_cast<RectTransform&>(go->GetTransform());
    const Vec2 anchor = parent.GetComponent<Canvas>() ? Vec2(0) : Vec2(0.5f);
    r.SetAnchorMin(anchor);
    r.SetAnchorMax(anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go;
}

constexpr EventTriggerType ALL_TYPES[] = {
    EventTriggerType::PointerEnter, EventTriggerType::PointerExit,  EventTriggerType::PointerDown,
    EventTriggerType::PointerUp,    EventTriggerType::PointerClick, EventTriggerType::BeginDrag,
    EventTriggerType::Drag,         EventTriggerType::EndDrag,
};

using Heard = std::vector<std::string>;

// Screen layout (pixels, the canvas's units): Panel 400 x 400 around (360, 640) holding A at (260, 640),
// B at (460, 640) and Label at (360, 790), each 100 x 100; Other, 100 x 100 at (360, 200). All but
// Label carry a trigger that writes "<object>.<event>" for every kind of event.
class EventTriggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        panel = Box("Panel", *canvas, {360, 640}, {400, 400});
        a = Box("A", *panel, {-100, 0}, {100, 100});
        b = Box("B", *panel, {100, 0}, {100, 100});
        label = Box("Label", *panel, {0, 150}, {100, 100});
        other = Box("Other", *canvas, {360, 200}, {100, 100});
        for (GameObject* go : {panel, a, b, other}) Listen(*go);
    }
    void TearDown() override { DestroyImmediate(canvas); }

    EventTrigger* Listen(GameObject& go) {
        auto* trigger = go.AddComponent<EventTrigger>();
        for (EventTriggerType type : ALL_TYPES)
            trigger->EntryFor(type).callback.AddListener([this, &go, type](const PointerEventData& e) {
                heard.push_back(go.Name() + "." + EventTriggerTypeName(type));
                events.push_back(e);
            });
        return trigger;
    }
    // What was heard since the last call.
    Heard Take() {
        events.clear();
        return std::exchange(heard, {});
    }

    GameObject *canvas = nullptr, *panel = nullptr, *a = nullptr, *b = nullptr, *label = nullptr,
               *other = nullptr;
    Heard heard;
    std::vector<PointerEventData> events;
    const Vec2 onA{260, 640}, onB{460, 640}, onLabel{360, 790}, onPanel{360, 500}, onOther{360, 200},
        offAll{40, 40};
};

TEST_F(EventTriggerTest, APressAndReleaseGoDownUpClickToTheNearestObjectWithATrigger) {
    Move(onA);
    Take();
    Down(onA);
    Up(onA);
    EXPECT_EQ(Take(), (Heard{"A.PointerDown", "A.PointerUp", "A.PointerClick"}))
        << "the front-most graphic's trigger, not its parent's";

    Move(onLabel);
    Take();
    Down(onLabel);
    Up(onLabel);
    EXPECT_EQ(Take(), (Heard{"Panel.PointerDown", "Panel.PointerUp", "Panel.PointerClick"}))
        << "a graphic without a trigger passes the press to its parent";

    // A disabled trigger is passed over the same way.
    a->GetComponent<EventTrigger>()->SetEnabled(false);
    Move(onA);
    Down(onA);
    Up(onA);
    EXPECT_EQ(Take(), (Heard{"Panel.PointerDown", "Panel.PointerUp", "Panel.PointerClick"}));
}

TEST_F(EventTriggerTest, AReleaseAwayFromThePressedObjectIsAnUpWithoutAClick) {
    Move(onA);
    Down(onA);
    Move(onOther);
    Take();
    Up(onOther);
    EXPECT_EQ(Take(), (Heard{"A.PointerUp", "A.EndDrag"}))
        << "the up goes to the pressed object; the other hears nothing";

    Move(offAll);
    Down(offAll);
    Move(onB);
    Take();
    Up(onB);
    EXPECT_EQ(Take(), Heard{}) << "pressed over nothing: no up and no click for what is under the release";

    // A press on Label is Panel's: a release over Panel itself clicks it, one over A does not.
    Move(onLabel);
    Down(onLabel);
    Move(onPanel);
    Take();
    Up(onPanel);
    EXPECT_EQ(Take(), (Heard{"Panel.PointerUp", "Panel.PointerClick", "Panel.EndDrag"}));
    Move(onLabel);
    Down(onLabel);
    Move(onA);
    Take();
    Up(onA);
    EXPECT_EQ(Take(), (Heard{"Panel.PointerUp", "Panel.EndDrag"}));
}

TEST_F(EventTriggerTest, MovesEnterAndExitEachObjectComeOntoOrLeftButNotTheParentsTheyShare) {
    Move(offAll);
    EXPECT_EQ(Take(), Heard{});
    Move(onA);
    EXPECT_EQ(Take(), (Heard{"A.PointerEnter", "Panel.PointerEnter"})) << "deepest first";
    Move(onA + Vec2(10, 10));
    EXPECT_EQ(Take(), Heard{}) << "moving over the same graphic";
    Move(onB);
    EXPECT_EQ(Take(), (Heard{"A.PointerExit", "B.PointerEnter"})) << "Panel holds both: it hears nothing";
    Move(onLabel);
    EXPECT_EQ(Take(), Heard{"B.PointerExit"}) << "Label has no trigger; Panel is still under the pointer";
    Move(onOther);
    EXPECT_EQ(Take(), (Heard{"Panel.PointerExit", "Other.PointerEnter"}));

    // Entering in the frame of a press comes before the press.
    Down(onA);
    EXPECT_EQ(Take(), (Heard{"Other.PointerExit", "A.PointerEnter", "Panel.PointerEnter", "A.PointerDown"}));
    Up(onA);
    Take();

    // An object that goes away under the pointer is not told it was left; its parent is.
    DestroyImmediate(a);
    Move(onA + Vec2(1, 0));
    EXPECT_EQ(Take(), Heard{}) << "Panel is still under the pointer, so nothing is left";
    Move(offAll);
    EXPECT_EQ(Take(), Heard{"Panel.PointerExit"});
}

TEST_F(EventTriggerTest, AHeldPointerDragsThePressedObjectOncePastTheThreshold) {
    Move(onA);
    Down(onA);
    Take();
    Move(onA + Vec2(6, 0));  // within the threshold
    EXPECT_EQ(Take(), Heard{});
    Move(onA + Vec2(12, 0));
    ASSERT_EQ(Take(), (Heard{"A.BeginDrag", "A.Drag"})) << "past 10 pixels from the press";
    Move(onA + Vec2(12, 0));
    EXPECT_EQ(Take(), Heard{}) << "no drag in a frame without a move";

    Move(onOther);  // onto another object: the drag stays A's, and the pointer leaves A and Panel
    ASSERT_EQ(heard, (Heard{"A.PointerExit", "Panel.PointerExit", "Other.PointerEnter", "A.Drag"}));
    const PointerEventData drag = events.back();
    Take();
    EXPECT_EQ(drag.position, onOther);
    EXPECT_EQ(drag.delta, onOther - (onA + Vec2(12, 0)));
    EXPECT_EQ(drag.pressPosition, onA);
    EXPECT_EQ(drag.raycastObject, other);
    EXPECT_TRUE(drag.dragging);

    Move(onA);
    Take();
    Up(onA);
    EXPECT_EQ(Take(), (Heard{"A.PointerUp", "A.PointerClick", "A.EndDrag"}))
        << "released over the pressed object: its click, then the end of the drag";

    Move(onA + Vec2(40, 0));
    EXPECT_EQ(Take(), Heard{}) << "no drag once released";
    Down(onA);
    Move(onA + Vec2(0, 30));
    Up(onOther);
    EXPECT_EQ(Take(), (Heard{"A.PointerDown", "A.BeginDrag", "A.Drag", "A.PointerExit", "Panel.PointerExit",
                             "Other.PointerEnter", "A.PointerUp", "A.EndDrag"}));
}

TEST_F(EventTriggerTest, AListenerThatDestroysTheDraggedObjectEndsTheDrag) {
    Move(onB);
    Take();
    // Two more entries of the same kind after the recording one: the first destroys the object.
    auto* trigger = a->GetComponent<EventTrigger>();
    trigger->triggers.push_back({EventTriggerType::BeginDrag, {}});
    trigger->triggers.back().callback.AddListener([this](const PointerEventData&) { DestroyImmediate(a); });
    trigger->triggers.push_back({EventTriggerType::BeginDrag, {}});
    trigger->triggers.back().callback.AddListener(
        [this](const PointerEventData&) { heard.push_back("A.AfterDestroy"); });
    Down(onA);
    EXPECT_EQ(Take(), (Heard{"B.PointerExit", "A.PointerEnter", "A.PointerDown"}));
    Move(onA + Vec2(20, 0));
    EXPECT_EQ(Take(), (Heard{"A.BeginDrag"}))
        << "neither the later entries nor the drag itself reach the gone object";
    Move(onA + Vec2(30, 0));
    Up(onA + Vec2(30, 0));
    EXPECT_EQ(Take(), Heard{}) << "nothing more for the gone object, and Panel never took the press";
}

TEST_F(EventTriggerTest, ListenersAreNamedByTheirKind) {
    EXPECT_STREQ(EventTriggerTypeName(EventTriggerType::PointerClick), "PointerClick");
    EXPECT_STREQ(EventTriggerTypeName(EventTriggerType::EndDrag), "EndDrag");
    EXPECT_STREQ(EventTriggerTypeName(static_cast<EventTriggerType>(42)), "EventTriggerType(?)");
}

}  // namespace
