#include "game/screens/SettingWindow.h"

#include <gtest/gtest.h>

#include "game/resources/LocalSave.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

class SettingWindowTest : public ::testing::Test {
  protected:
    SettingWindowTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_SettingWindow.json");
    }
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        engine::GameObject::Create("Startup")->AddComponent<SoundMgr>();
        world.Step();  // the sound channels
        ASSERT_NE(SoundMgr::Instance().bgSource, nullptr);
    }
    SettingWindow* Open() {
        WindowMgr::Instance().OpenWindow<SettingWindow>();
        auto* w = dynamic_cast<SettingWindow*>(WindowMgr::Instance().GetWindow("SettingWindow"));
        EXPECT_TRUE(w && w->btnMusic && w->btnVibrate && w->txtMusic && w->txtVibrate);
        return w;
    }
    test::TestWorld world;
};

TEST_F(SettingWindowTest, TheMusicSwitchIsStoredAndSilencesTheMusicAtOnce) {
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->btnMusic);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: ON");
    ASSERT_TRUE(w->btnMusic->Click());
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 0.0f);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: OFF");
    EXPECT_FALSE(LocalSave::HasKey("OpenVirate")) << "the other switch is untouched";
    ASSERT_TRUE(w->btnMusic->Click());
    EXPECT_TRUE(LocalSave::GetBool("OpenMusic", false));
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: ON");
}

TEST_F(SettingWindowTest, TheVibrationSwitchIsStoredAndLeavesTheMusicAlone) {
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->btnVibrate);
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: ON");
    ASSERT_TRUE(w->btnVibrate->Click());
    EXPECT_FALSE(LocalSave::GetBool("OpenVirate", true));
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: OFF");
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f);
}

TEST_F(SettingWindowTest, TheLabelsShowTheStoredSwitchesWhenItOpens) {
    LocalSave::SetBool("OpenMusic", false);
    LocalSave::SetBool("OpenVirate", false);
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->txtMusic);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: OFF");
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: OFF");
    WindowMgr::Instance().CloseWindow("SettingWindow");
}

}  // namespace
}  // namespace scour
