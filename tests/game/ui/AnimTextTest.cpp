/*
 * Drives an AnimText through SetTarget and stepped time, then reads back the drawn string or
 * curValue. The fixture puts the component on a fresh object in its own test world, with "Gold "
 * as the head. The tests set a first target to get a known value on show, then a second one whose
 * distance from it decides between a jump and a count.
 */
#include "game/ui/AnimText.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

class AnimTextTest : public ::testing::Test {
  protected:
    AnimTextTest() {
        go = engine::GameObject::Create<engine::RectTransform>("Score");
        text = go->AddComponent<AnimText>();
        text->SetHeadStr("Gold ");
    }
    test::TestWorld world;
    engine::GameObject* go;
    AnimText* text;
};

TEST_F(AnimTextTest, TheFirstTargetAndSmallChangesShowAtOnce) {
    text->SetTarget(250);
    EXPECT_EQ(text->GetText(), "Gold 250");
    text->SetTarget(252);
    EXPECT_EQ(text->GetText(), "Gold 252");
    text->SetTarget(-1);
    world.Step();
    EXPECT_NE(text->GetText(), "Gold -1") << "a change of 253 counts";
}

TEST_F(AnimTextTest, ALargeChangeCountsOverAnimTime) {
    text->SetTarget(250);
    text->SetTarget(254);
    EXPECT_EQ(text->GetText(), "Gold 250");
    world.Step(1, 0.125f);  // a quarter of 0.5 s
    EXPECT_EQ(text->GetText(), "Gold 251");
    world.Step(1, 0.25f);
    EXPECT_EQ(text->GetText(), "Gold 253");
    // The steps add up to 0.125 + 0.25 + 0.2 = 0.575 s, past the 0.5 s, so the count has to stop
    // at 254 and not run on.
    world.Step(1, 0.2f);
    EXPECT_EQ(text->GetText(), "Gold 254");
}

TEST_F(AnimTextTest, ACountRestartsFromTheShownValue) {
    text->SetTarget(0);
    text->SetTarget(100);
    // 0.3 s of 0.5 s is six tenths of the way from 0 to 100, hence 60. The next target then gets a
    // full 0.5 s of its own.
    world.Step(1, 0.3f);
    ASSERT_EQ(text->curValue, 60);
    text->SetTarget(40);
    world.Step(1, 0.25f);
    EXPECT_EQ(text->curValue, 50) << "half way from 60 to 40";
    world.Step(1, 0.25f);
    EXPECT_EQ(text->curValue, 40);
}

TEST_F(AnimTextTest, AfterADisableTheNextTargetShowsAtOnce) {
    text->SetTarget(250);
    text->SetTarget(254);
    world.Step(1, 0.6f);
    go->SetActive(false);
    go->SetActive(true);
    // A change of 746 would count up if the disable had not made this a first target again.
    text->SetTarget(1000);
    EXPECT_EQ(text->GetText(), "Gold 1000");
}

TEST_F(AnimTextTest, WithTheGameStoppedACountWaits) {
    text->SetTarget(0);
    text->SetTarget(100);
    engine::Time::SetTimeScale(0.0f);
    world.Step(10);
    EXPECT_EQ(text->curValue, 0);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimTextTest, WithNoTimeToCountALargeChangeShowsAtOnce) {
    text->SetAnimTime(0.0f);
    text->SetTarget(10);
    text->SetTarget(500);
    EXPECT_EQ(text->GetText(), "Gold 500");
}

}  // namespace
}  // namespace scour
