/*
 * Tests helpers that find a component by child path, attach one only when it is missing, and
 * change text and colour on a UI element. The first two groups share a fixture that writes a small
 * nested scene, loads it and keeps pointers to three of its objects. The widget test builds a
 * single label by hand and destroys it at the end. Null arguments are passed to the helpers
 * throughout, since callers may hand over an element that does not exist.
 */
#include "game/core/Util.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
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
        // A constructor cannot use the ASSERT macros, because they return from the function. The
        // tests therefore check the pointers themselves before using them.
        EXPECT_TRUE(engine::SceneManager::LoadScene("Room"));
        env = engine::FindGameObject("Env");
        up = engine::FindGameObject("Up");
        side = engine::FindGameObject("Side");
    }

    // Declared first, so it is constructed before the pointers are set and destroyed after them.
    test::TestWorld world;
    engine::GameObject* env = nullptr;
    engine::GameObject* up = nullptr;
    engine::GameObject* side = nullptr;
};

TEST_F(UtilTest, GetChildControlFollowsTheChildPath) {
    ASSERT_TRUE(env && up && side);
    engine::LogCapture capture;
    // The path starts below the given object, so it names Root and not Env.
    EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(env, "Root/Up"),
              up->GetComponent<engine::AudioSource>());
    // GameObject and Transform are accepted as target types too, although neither is looked up
    // like an added component.
    EXPECT_EQ(Util::GetChildControl<engine::GameObject>(env, "Root/Up"), up);
    EXPECT_EQ(Util::GetChildControl<engine::Transform>(env, "Root/Side"), &side->GetTransform());

    // A missing step, a path that skips a level, or an object without the component: null.
    for (const char* path : {"Root/Down", "Up", "Root/Up/Deeper", "Nope/Up", "Root/Side"})
        EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(env, path), nullptr) << path;
    EXPECT_EQ(Util::GetChildControl<engine::AudioSource>(nullptr, "Root/Up"), nullptr);
    EXPECT_TRUE(capture.Entries().empty()) << "a failed look-up logs nothing";
}

TEST_F(UtilTest, AddMissingComponentAttachesOnlyWhenMissing) {
    ASSERT_TRUE(up && side);
    engine::AudioSource* existing = up->GetComponent<engine::AudioSource>();
    // Comparing the count before and after catches a second component that the returned pointer
    // alone would not reveal.
    const size_t before = up->Components().size();
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(*up), existing);
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(existing), existing);
    EXPECT_EQ(up->Components().size(), before);

    engine::AudioSource* added = Util::AddMissingComponent<engine::AudioSource>(*side);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->GetGameObject(), side);
    // Passing any component reaches its game object, so the Transform leads to the AudioSource
    // added just above.
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(&side->GetTransform()), added);
    EXPECT_EQ(side->GetComponents<engine::AudioSource>().size(), 1u);
    // The cast gives the null a type, which selects the overload taking a component pointer.
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(static_cast<engine::Component*>(nullptr)),
              nullptr);
}

}  // namespace
}  // namespace scour

namespace scour {
namespace {

TEST(UtilWidgetsTest, TextAlphaAndColourSettersKeepWhatTheyDoNotSet) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
    // Floats are written without padding zeros: 0.5 stays 0.5, and 3.0 loses its fraction
    // entirely.
    Util::SetText(text, 0.5f);
    EXPECT_EQ(text->GetText(), "0.5");
    Util::SetText(text, 3.0f);
    EXPECT_EQ(text->GetText(), "3");
    Util::SetText(text, 2024, 3, 7);
    EXPECT_EQ(text->GetText(), "2024-3-7") << "no leading zeros";
    Util::SetAlpha(text, 0.25f);
    EXPECT_EQ(text->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    // The colour passed in has alpha 0, so the element would turn invisible if that alpha were
    // taken over.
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
