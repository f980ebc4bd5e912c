/*
 * Flips the music, sound and vibration switches in the settings window and checks three effects of
 * each click: the value stored in LocalSave, the volume of the matching audio source where there
 * is one, and the look of the button and its label. The fixture needs a SoundMgr that has run one
 * step, because its sources exist only after that. Switches count as on when nothing is stored, so
 * a fresh store shows ON. The last two tests store values first and then open the window, to cover
 * the path from store to controls.
 */
#include "game/screens/SettingWindow.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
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
        // The tests dereference this source without a check of their own, so a missing channel has
        // to stop the test here.
        ASSERT_NE(SoundMgr::Instance().bgSource, nullptr);
    }
    SettingWindow* Open() {
        WindowMgr::Instance().OpenWindow<SettingWindow>();
        auto* w = dynamic_cast<SettingWindow*>(WindowMgr::Instance().GetWindow("SettingWindow"));
        // The sound button and its label are not part of this check; the test that uses them
        // asserts them itself.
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
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails here instead of passing by its default.
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 0.0f);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: OFF");
    // The key is spelled "OpenVirate" in the store. Correcting the spelling in one place only
    // would make this check pass without testing anything, and would lose players' saved choice.
    EXPECT_FALSE(LocalSave::HasKey("OpenVirate")) << "the other switch is untouched";
    ASSERT_TRUE(w->btnMusic->Click());
    EXPECT_TRUE(LocalSave::GetBool("OpenMusic", false));
    // Switching back on must restore full volume, not merely stop writing 0.
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: ON");
}

// The sound switch silences every effect (the effect channel) at once and leaves the music playing.
TEST_F(SettingWindowTest, TheSoundSwitchIsStoredAndSilencesTheEffectsAtOnce) {
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->btnSound && w->txtSound);
    EXPECT_EQ(w->txtSound->GetText(), "SOUND: ON");
    ASSERT_TRUE(w->btnSound->Click());
    EXPECT_FALSE(LocalSave::GetBool("OpenSound", true));
    // Effects and music have separate sources, so this one falls to 0 while bgSource stays at 1.
    EXPECT_FLOAT_EQ(SoundMgr::Instance().soundSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f) << "the music plays on";
    EXPECT_EQ(w->txtSound->GetText(), "SOUND: OFF");
    EXPECT_FALSE(LocalSave::HasKey("OpenMusic")) << "the other switches are untouched";
    ASSERT_TRUE(w->btnSound->Click());
    EXPECT_TRUE(LocalSave::GetBool("OpenSound", false));
    EXPECT_FLOAT_EQ(SoundMgr::Instance().soundSource->Volume(), 1.0f);
    EXPECT_EQ(w->txtSound->GetText(), "SOUND: ON");
}

TEST_F(SettingWindowTest, TheVibrationSwitchIsStoredAndLeavesTheMusicAlone) {
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->btnVibrate);
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: ON");
    ASSERT_TRUE(w->btnVibrate->Click());
    EXPECT_FALSE(LocalSave::GetBool("OpenVirate", true));
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: OFF");
    // Vibration has no audio source; the unchanged music volume shows that the two switches are
    // not wired together.
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f);
}

TEST_F(SettingWindowTest, TheLabelsShowTheStoredSwitchesWhenItOpens) {
    // Written before Open, since the labels are expected to take these values as the window opens,
    // without a click.
    LocalSave::SetBool("OpenMusic", false);
    LocalSave::SetBool("OpenVirate", false);
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->txtMusic);
    EXPECT_EQ(w->txtMusic->GetText(), "MUSIC: OFF");
    EXPECT_EQ(w->txtVibrate->GetText(), "VIBRATION: OFF");
    WindowMgr::Instance().CloseWindow("SettingWindow");
}

// Each switch looks different on and off, not only by its word: the button's fill and the label's
// colour follow it, also as the window opens.
TEST_F(SettingWindowTest, EachSwitchLooksDifferentOnAndOff) {
    // Only vibration is stored as off, so a single opening shows one switch in each state.
    LocalSave::SetBool("OpenVirate", false);
    SettingWindow* w = Open();
    ASSERT_TRUE(w && w->btnMusic && w->btnVibrate);
    const auto fill = [](engine::Button& b) { return b.GetGameObject().GetComponent<engine::Image>()->GetColor(); };
    // The lambda above dereferences the Image unchecked, so both buttons are asserted to have one
    // before it is first called.
    ASSERT_NE(w->btnMusic->GetGameObject().GetComponent<engine::Image>(), nullptr);
    ASSERT_NE(w->btnVibrate->GetGameObject().GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(fill(*w->btnMusic), SettingWindow::ON_COLOUR);
    EXPECT_EQ(fill(*w->btnVibrate), SettingWindow::OFF_COLOUR);
    EXPECT_EQ(w->txtVibrate->GetColor(), SettingWindow::OFF_LABEL_COLOUR);
    // Were the two colours equal, the comparisons around this would pass whatever the window drew.
    EXPECT_NE(SettingWindow::ON_COLOUR, SettingWindow::OFF_COLOUR);
    EXPECT_NE(SettingWindow::ON_LABEL_COLOUR, SettingWindow::OFF_LABEL_COLOUR);
    // One click on each turns music off and vibration on, covering both directions.
    w->btnMusic->Click();
    w->btnVibrate->Click();
    EXPECT_EQ(fill(*w->btnMusic), SettingWindow::OFF_COLOUR);
    EXPECT_EQ(w->txtMusic->GetColor(), SettingWindow::OFF_LABEL_COLOUR);
    EXPECT_EQ(fill(*w->btnVibrate), SettingWindow::ON_COLOUR);
    EXPECT_EQ(w->txtVibrate->GetColor(), SettingWindow::ON_LABEL_COLOUR);
}

}  // namespace
}  // namespace scour
