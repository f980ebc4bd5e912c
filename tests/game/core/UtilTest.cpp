#include "game/core/Util.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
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
    const size_t before = up->Components().size();
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(*up), existing);
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(existing), existing);
    EXPECT_EQ(up->Components().size(), before);

    engine::AudioSource* added = Util::AddMissingComponent<engine::AudioSource>(*side);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->GetGameObject(), side);
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(&side->GetTransform()), added);
    EXPECT_EQ(side->GetComponents<engine::AudioSource>().size(), 1u);
    EXPECT_EQ(Util::AddMissingComponent<engine::AudioSource>(static_cast<engine::Component*>(nullptr)),
              nullptr);
}

}  // namespace
}  // namespace scour
