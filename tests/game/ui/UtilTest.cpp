/*
 * Checks the Util helpers for four jobs: finding children and components, writing texts and
 * colours, setting sprites, and adding or removing event listeners. The tests build real objects,
 * from a scene file or by hand, call a helper and read the result back from the object itself. Log
 * captures start after the set-up, so its messages don't count. Null arguments are tried for each
 * job: the helpers must accept them, and those that return something give null, 0 or false.
 */
#include "game/ui/Util.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/resources/LocalAssetMgr.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

class UtilTest : public ::testing::Test {
  protected:
    UtilTest() {
        world.WriteAsset("scenes/Room.json", R"({"objects": [
          {"name": "Env", "children": [
            {"name": "Root", "children": [
              {"name": "Up", "components": [{"type": "AudioSource"}]},
              {"name": "Side"}
            ]}
          ]}
        ]})");
        // EXPECT is used because gtest's ASSERT macros return from the function and cannot stand
        // in a constructor. A failed load therefore goes on and leaves the pointers null, which is
        // why the tests first assert the ones they use.
        EXPECT_TRUE(engine::SceneManager::LoadScene("Room"));
        env = engine::FindGameObject("Env");
        up = engine::FindGameObject("Up");
        side = engine::FindGameObject("Side");
    }

    test::TestWorld world;
    engine::GameObject* env = nullptr;
    engine::GameObject* up = nullptr;
    engine::GameObject* side = nullptr;
};

TEST_F(UtilTest, GetChildControlFollowsTheChildPath) {
    ASSERT_TRUE(env && up && side);
    engine::LogCapture capture;
    EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(env, "Root/Up"),
              up->GetComponent<engine::AudioSource>());
    // Asked for a GameObject or a Transform, the look-up gives the child itself or its transform;
    // for other types it gives the component found on that child.
    EXPECT_EQ(Util::GetChildControl<engine::GameObject>(env, "Root/Up"), up);
    EXPECT_EQ(Util::GetChildControl<engine::Transform>(env, "Root/Side"), &side->GetTransform());

    // A missing step, a path that skips a level, or an object without the component: null.
    for (const char* path : {"Root/Down", "Up", "Root/Up/Deeper", "Nope/Up", "Root/Side"})
        EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(env, path), nullptr) << path;
    EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(nullptr, "Root/Up"), nullptr);
    // The capture covers the five failing paths and the null root above, so a caller that needs an
    // error message has to write it after checking for null.
    EXPECT_TRUE(capture.Entries().empty()) << "a failed look-up logs nothing";
}

TEST_F(UtilTest, AddMissingComponentAttachesOnlyWhenMissing) {
    ASSERT_TRUE(up && side);
    engine::AudioSource* existing = up->GetComponent<engine::AudioSource>();
    // The component count is kept because the returned pointer alone would not show a second
    // AudioSource added beside the first.
    const size_t before = up->Components().size();
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(*up), existing);
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(existing), existing);
    EXPECT_EQ(up->Components().size(), before);

    engine::AudioSource* added = Util::AddMissingComponent<engine::AudioSource>(*side);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->GetGameObject(), side);
    // The transform stands in for its object here: a component argument only says which object to
    // look on. The source added above must be found again, which the count of 1 below confirms.
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(&side->GetTransform()), added);
    EXPECT_EQ(side->GetComponents<engine::AudioSource>().size(), 1u);
    // The cast gives the null pointer a component type, so the call goes to the form that takes a
    // component.
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(static_cast<engine::Component*>(nullptr)),
              nullptr);
}

}  // namespace
}  // namespace scour

namespace scour {
namespace {

// This test has no fixture, so the object is made and destroyed by hand. The start colour has four
// different values, so a setter that touches the wrong channel shows up in the comparison.
TEST(UtilWidgetsTest, TextAlphaAndColourSettersKeepWhatTheyDoNotSet) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
    Util::SetText(text, 0.5f);
    EXPECT_EQ(text->GetText(), "0.5");
    Util::SetText(text, 3.0f);
    EXPECT_EQ(text->GetText(), "3");
    Util::SetText(text, 2024, 3, 7);
    EXPECT_EQ(text->GetText(), "2024-3-7") << "no leading zeros";
    Util::SetAlpha(text, 0.25f);
    EXPECT_EQ(text->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    // The alpha of 0 passed here differs from the 0.25 on the text, so copying the whole colour
    // would fail the check below.
    Util::SetRGB(text, engine::Color(1, 0, 0, 0));
    EXPECT_EQ(text->GetColor(), engine::Color(1, 0, 0, 0.25f)) << "the element's alpha stays";
    // A missing element is no error.
    Util::SetText(nullptr, 1.0f);
    Util::SetAlpha(nullptr, 1.0f);
    Util::SetRGB(nullptr, engine::Color(1.0f));
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace scour

namespace scour {
namespace {

using engine::LogLevel;

// A picture of w x h pixels as a PNG file's bytes.
std::string Png(int w, int h) {
    engine::Texture2D t("t", w, h);
    const std::vector<uint8_t> bytes = engine::ImageCodec::EncodePng(t.Data(), w, h);
    // Building the string from a range of bytes keeps the zero bytes a PNG contains; building it
    // from a char pointer would stop at the first one.
    return std::string(bytes.begin(), bytes.end());
}

// Gives the image stretching anchors and an odd size delta of 5 x 7, values that match neither
// picture. Any change made by SetSprite is then visible, and so is a size that was wrongly left
// alone.
class UtilSpriteTest : public ::testing::Test {
  protected:
    UtilSpriteTest() {
        world.WriteAsset("Atlas/Main/btn_start.png", Png(48, 20));
        world.WriteAsset("Atlas/Main/coin.png", Png(12, 16));
        icon = engine::GameObject::Create<engine::RectTransform>("Icon");
        image = icon->AddComponent<engine::Image>();
        // The cast holds because the object was created with a RectTransform as its transform.
        rect = static_cast<engine::RectTransform*>(&icon->GetTransform());
        rect->SetAnchorMin(engine::Vec2(0.2f, 0.3f));
        rect->SetAnchorMax(engine::Vec2(0.8f, 0.9f));
        rect->SetSizeDelta(engine::Vec2(5, 7));
    }
    // The destructor body runs before the members are destroyed, so the icon goes while the test
    // world still exists.
    ~UtilSpriteTest() override { engine::DestroyImmediate(icon); }

    test::TestWorld world;
    engine::GameObject* icon = nullptr;
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(UtilSpriteTest, SetSpriteLoadsFromTheAtlasAndSizesOnlyWhenAsked) {
    engine::Sprite* start = LocalAssetMgr::Instance().Load_UISprite("Main", "btn_start");
    ASSERT_NE(start, nullptr);
    engine::LogCapture capture;
    Util::SetSprite(image, "btn_start", "Main", false);
    // The same pointer as the direct load is expected, so SetSprite must go through LocalAssetMgr
    // and repeated loads must share one sprite.
    EXPECT_EQ(image->GetSprite(), start);
    EXPECT_EQ(rect->SizeDelta(), engine::Vec2(5, 7)) << "the size stays without setNative";
    EXPECT_EQ(rect->AnchorMax(), engine::Vec2(0.8f, 0.9f));

    // Taking the native size needs more than a new size delta. While the anchors are apart, the
    // parent's size also counts; once they meet, the delta is the whole size, so both size checks
    // give 12 x 16.
    Util::SetSprite(image, "coin", "Main", true);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "coin");
    EXPECT_EQ(rect->Rect().Size(), engine::Vec2(12, 16)) << "the sprite's own size in pixels";
    EXPECT_EQ(rect->SizeDelta(), engine::Vec2(12, 16));
    EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin()) << "stretching anchors are drawn together";
    EXPECT_TRUE(capture.Entries().empty());

    Util::SetSprite(static_cast<engine::Image*>(nullptr), "coin", "Main", true);  // no image: nothing
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(UtilSpriteTest, AMissingSpriteIsNamedAndClearsThePicture) {
    // A real sprite goes in first, so the null found later proves that the failed call cleared it
    // and did not merely leave an empty image.
    Util::SetSprite(image, "btn_start", "Main", false);
    ASSERT_NE(image->GetSprite(), nullptr);
    engine::LogCapture capture;
    Util::SetSprite(image, "btn_stop", "Main", true);
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(rect->SizeDelta(), engine::Vec2(5, 7)) << "no sprite, no size to take";
    // The whole list is compared, so the order counts: the loader reports the path first, then
    // SetSprite names the atlas and sprite.
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              (std::vector<std::string>{"Load_UISprite: sprite = Atlas/Main/btn_stop, failed!",
                                        "Sprite is null Main/btn_stop"}));
}

TEST_F(UtilSpriteTest, SetSpriteOnASpriteRendererLoadsTheSameWay) {
    engine::GameObject* go = engine::GameObject::Create("Fly");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    Util::SetSprite(renderer, "coin", "Main");
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->GetSprite(), LocalAssetMgr::Instance().Load_UISprite("Main", "coin"));

    engine::LogCapture capture;
    // The sprite "coin" was written under Main only, so this shows that the atlas is part of the
    // look-up and that a failure clears the renderer too.
    Util::SetSprite(renderer, "coin", "Shop");
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Sprite is null Shop/coin"));
    Util::SetSprite(static_cast<engine::SpriteRenderer*>(nullptr), "coin", "Main");
    engine::DestroyImmediate(go);
}

TEST(UtilListenerTest, AddListenerGroupsActionsByEntryAndRemoveTakesOutOnlyOne) {
    using engine::EventTriggerType;
    engine::GameObject* go = engine::GameObject::Create("Slot");
    auto* trigger = go->AddComponent<engine::EventTrigger>();
    std::vector<std::string> heard;
    // The text is copied into the action because the parameter is gone once says returns. The list
    // is held by reference, so it must outlive the trigger's actions; the object is destroyed
    // before the test ends.
    auto says = [&heard](std::string what) {
        return [&heard, what](const engine::PointerEventData&) { heard.push_back(what); };
    };
    const engine::ListenerId a = Util::AddListener(trigger, EventTriggerType::PointerClick, says("a"));
    const engine::ListenerId b = Util::AddListener(trigger, EventTriggerType::PointerClick, says("b"));
    const engine::ListenerId d = Util::AddListener(trigger, EventTriggerType::Drag, says("drag"));
    // Three actions make two entries: both clicks share the first, and the drag gets the second.
    // The checks by index rely on this order.
    ASSERT_EQ(trigger->triggers.size(), 2u) << "one entry per kind, appended as first needed";
    EXPECT_EQ(trigger->triggers[0].eventID, EventTriggerType::PointerClick);
    EXPECT_EQ(trigger->triggers[1].eventID, EventTriggerType::Drag);
    EXPECT_EQ(trigger->triggers[0].callback.ListenerCount(), 2u);

    trigger->Dispatch(EventTriggerType::PointerClick, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    heard.clear();
    EXPECT_TRUE(Util::RemoveListener(trigger, EventTriggerType::PointerClick, a));
    EXPECT_FALSE(Util::RemoveListener(trigger, EventTriggerType::PointerClick, a)) << "already gone";
    // An id is only searched for in the entry of the kind given. The Drag id therefore matches
    // nothing among the clicks, and its action is still heard below.
    EXPECT_FALSE(Util::RemoveListener(trigger, EventTriggerType::PointerClick, d)) << "of another entry";
    EXPECT_FALSE(Util::RemoveListener(trigger, EventTriggerType::EndDrag, b)) << "no such entry";
    EXPECT_EQ(trigger->triggers.size(), 2u) << "a removal makes no entry";
    trigger->Dispatch(EventTriggerType::PointerClick, {});
    trigger->Dispatch(EventTriggerType::Drag, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "drag"}));

    // Nothing to add to or remove from.
    EXPECT_EQ(Util::AddListener(nullptr, EventTriggerType::Drag, says("x")), 0u);
    // An id of 0 means that nothing was added. The listener count of 1 below confirms that the
    // empty action did not end up in the Drag entry.
    EXPECT_EQ(Util::AddListener(trigger, EventTriggerType::Drag, nullptr), 0u);
    EXPECT_FALSE(Util::RemoveListener(nullptr, EventTriggerType::Drag, d));
    EXPECT_EQ(trigger->triggers[1].callback.ListenerCount(), 1u);
    engine::DestroyImmediate(go);
}

// A component that listens with its members.
struct SlotView : engine::Component {
    int enters = 0;
    engine::Vec2 lastDrag{0.0f};
    // One member takes no argument and the other takes the event, so the two together cover both
    // shapes that the member form of AddListener accepts.
    void OnEnter() { ++enters; }
    void OnDrag(const engine::PointerEventData& e) { lastDrag = e.delta; }
};

TEST(UtilListenerTest, AMemberListenerIsRemovedByItsReceiverAndDroppedWithIt) {
    using engine::EventTriggerType;
    engine::GameObject* go = engine::GameObject::Create("Slot");
    auto* trigger = go->AddComponent<engine::EventTrigger>();
    auto* view = go->AddComponent<SlotView>();
    // A second receiver of the same class shows that a removal matches the member and the object
    // together, not the member alone.
    auto* other = go->AddComponent<SlotView>();
    Util::AddListener<&SlotView::OnEnter>(trigger, EventTriggerType::PointerEnter, view);
    Util::AddListener<&SlotView::OnEnter>(trigger, EventTriggerType::PointerEnter, other);
    Util::AddListener<&SlotView::OnDrag>(trigger, EventTriggerType::Drag, view);

    engine::PointerEventData drag;
    drag.delta = engine::Vec2(3, -2);
    trigger->Dispatch(EventTriggerType::PointerEnter, {});
    trigger->Dispatch(EventTriggerType::Drag, drag);
    EXPECT_EQ(view->enters, 1);
    EXPECT_EQ(other->enters, 1);
    EXPECT_EQ(view->lastDrag, engine::Vec2(3, -2));

    EXPECT_TRUE(Util::RemoveListener<&SlotView::OnEnter>(trigger, EventTriggerType::PointerEnter, view));
    // The view does listen to Drag, but with OnDrag. Kind, member and receiver must all match, so
    // asking for OnEnter there finds nothing.
    EXPECT_FALSE(Util::RemoveListener<&SlotView::OnEnter>(trigger, EventTriggerType::Drag, view));
    trigger->Dispatch(EventTriggerType::PointerEnter, {});
    EXPECT_EQ(view->enters, 1);
    EXPECT_EQ(other->enters, 2) << "the other receiver of the same member stays";

    // Only the component is destroyed; its object and the trigger live on. The entry itself stays,
    // now with no listeners, so FindEntry can be used without a null check.
    engine::DestroyImmediate(other);
    EXPECT_EQ(trigger->FindEntry(EventTriggerType::PointerEnter)->callback.ListenerCount(), 0u);
    trigger->Dispatch(EventTriggerType::PointerEnter, {});  // the sanitizer build sees no use after free
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace scour
