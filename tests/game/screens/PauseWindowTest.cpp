/*
 * Checks that the pause window stops game time while open and gives back the earlier speed on
 * closing, and that restart, the HUD's button and a lost focus work with it. Time scale is global
 * state shared by the window and the tests, so most checks compare it before, during and after a
 * pause. Windows are opened through WindowMgr over a loaded UI scene, and the restart test follows
 * the control flow on into GameStateMgr and the level's scene.
 */
#include "game/screens/PauseWindow.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/flow/GameStateMgr.h"
#include "game/level/LevelMgr.h"
#include "game/screens/BattleWindow.h"
#include "game/screens/SettingWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

class PauseWindowTest : public ::testing::Test {
  protected:
    PauseWindowTest() {
        test::WriteUiRoot(world);
        for (const char* name : {"PauseWindow", "SettingWindow", "BattleWindow", "LoadingWindow"})
            world.CopyProjectAsset(std::string("ui/Win_") + name + ".json");
        world.WriteAsset("scenes/Level_2.json", R"({"objects": [{"name": "Room"}]})");
    }
    void SetUp() override { ASSERT_TRUE(engine::SceneManager::LoadScene("UI")); }
    // The settings test ends with the pause still open and the scale at 0, which would otherwise
    // carry over into the next test.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    static PauseWindow* Pause() {
        return dynamic_cast<PauseWindow*>(WindowMgr::Instance().GetWindow("PauseWindow"));
    }
    BattleWindow* OpenHud() {
        WindowMgr::Instance().OpenWindow<BattleWindow>();
        auto* hud = dynamic_cast<BattleWindow*>(WindowMgr::Instance().GetWindow("BattleWindow"));
        // A non-fatal check, as this helper returns a value; callers assert the pointer themselves
        // before using it.
        EXPECT_TRUE(hud && hud->btnPause) << "the HUD template has its pause button";
        return hud;
    }
    test::TestWorld world;
};

TEST_F(PauseWindowTest, TheTimeStandsStillWhileItIsOpenAndRunsOnAtItsOldSpeed) {
    // Half speed and not 1, so that a window which simply set the scale back to 1 would fail.
    engine::Time::SetTimeScale(0.5f);
    WindowMgr::Instance().OpenWindow<PauseWindow>();
    ASSERT_NE(Pause(), nullptr);
    ASSERT_TRUE(Pause()->btnResume && Pause()->btnSetting && Pause()->btnRestart);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float t0 = engine::Time::Seconds();
    // Thirty steps at scale 0 leave game time untouched but must still finish the opening
    // animation, so that one cannot run on scaled time.
    world.Step(30);
    EXPECT_EQ(engine::Time::Seconds(), t0) << "no game time passes";
    EXPECT_FLOAT_EQ(Pause()->GetTransform().LocalScale().x, 1.0f)
        << "the open animation ran on unscaled time";
    ASSERT_TRUE(Pause()->btnResume->Click());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(PauseWindowTest, ItsSettingsButtonOpensTheSettingsOverIt) {
    WindowMgr::Instance().OpenWindow<PauseWindow>();
    ASSERT_TRUE(Pause() && Pause()->btnSetting);
    ASSERT_TRUE(Pause()->btnSetting->Click());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("PauseWindow"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(PauseWindowTest, RestartLoadsTheLevelAgainWithTheTimeRunning) {
    // Restart takes its level from LevelMgr, so the number has to match the Level_2 scene written
    // by the fixture.
    LevelMgr::Instance().SetLevel(2);
    WindowMgr::Instance().OpenWindow<PauseWindow>();
    ASSERT_TRUE(Pause() && Pause()->btnRestart);
    ASSERT_TRUE(Pause()->btnRestart->Click());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(LevelMgr::Instance().Level(), 2);
    // Right after the click the game is only in its Loading state; the scene arrives during these
    // steps.
    world.Step(10);
    EXPECT_NE(engine::FindGameObject("Room"), nullptr) << "Level_2 is loaded";
}

TEST_F(PauseWindowTest, TheHudsPauseButtonAndALostFocusOpenIt) {
    BattleWindow* hud = OpenHud();
    ASSERT_TRUE(hud && hud->btnPause);
    ASSERT_TRUE(hud->btnPause->Click());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("PauseWindow"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    WindowMgr::Instance().CloseWindow<PauseWindow>();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    engine::World::Get().SendApplicationPause(false);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow")) << "coming back does not pause";
    engine::World::Get().SendApplicationPause(true);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("PauseWindow"));
    // By now the scale is 0. If this second call stored it as the speed to return to, closing
    // would leave the game frozen.
    engine::World::Get().SendApplicationPause(true);  // twice: still one pause, one speed to give back
    WindowMgr::Instance().CloseWindow<PauseWindow>();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // With the HUD closed there is no running level, and the same signal must open nothing.
    WindowMgr::Instance().CloseWindow<BattleWindow>();
    engine::World::Get().SendApplicationPause(true);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("PauseWindow")) << "only the running level pauses";
}

}  // namespace
}  // namespace scour
