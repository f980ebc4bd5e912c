#include "game/screens/GameOverWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/resources/LocalSave.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefReward.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

class GameOverWindowTest : public ::testing::Test {
  protected:
    GameOverWindowTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_GameOverWindow.json");
    }
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        RefReward::cacheMap->clear();
        D2TableMgr::LoadByTable<int32_t, RefReward>(
            *RefReward::cacheMap,
            D2TableMgr::LoadTableByText(
                "reward",
                "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n1\t240\t10\t100\t500\t10\n", 2,
                3));
        LocalSave::SetInt("Gold", 60);
        LocalSave::SetInt("BestScore", 5000);
        LevelMgr::Instance().SetLevel(1);
        PlayerMgr& run = PlayerMgr::Instance();
        run.bloodCount = 4;
        run.flyCount = 3;
        run.rubbishCount = 1;
        run.isGameOver = true;
        run.runStartSeconds = 2.0f;
        run.runEndSeconds = 32.5f;  // 30 whole seconds: a bonus of 200
        WindowMgr::Instance().OpenWindow<GameOverWindow>();
        w = dynamic_cast<GameOverWindow*>(WindowMgr::Instance().GetWindow("GameOverWindow"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->txtScore && w->txtBest && w->txtGold);
    }
    test::TestWorld world;
    GameOverWindow* w = nullptr;
};

TEST_F(GameOverWindowTest, AWinIsPaidOnceShowsTheScoreAndCountsTheGoldUp) {
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 300);
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 1000");  // 8 hazards x 100 + 500 - 30 x 10
    ASSERT_TRUE(w->txtCleaned && w->txtBonus && w->txtEarned && w->txtNext) << "in the result's template";
    EXPECT_EQ(w->txtCleaned->GetText(), "8 cleaned x 100 = 800");
    EXPECT_EQ(w->txtBonus->GetText(), "Time bonus (30 s) +200") << "the bonus on its own line";
    // The best of this level: the stored 5000 was some level's, not necessarily this one's.
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1000");
    EXPECT_EQ(w->txtEarned->GetText(), "+240 gold");
    EXPECT_EQ(w->txtNext->GetText(), "NEXT: LEVEL 2");
    EXPECT_EQ(w->txtGold->GetText(), "60") << "the count starts from the balance before the win";
    world.Step(20);
    const std::string midway = w->txtGold->GetText();
    EXPECT_NE(midway, "60");
    EXPECT_NE(midway, "300");
    world.Step(60);
    EXPECT_EQ(w->txtGold->GetText(), "300");
}

TEST_F(GameOverWindowTest, ANewBestIsStoredAndShown) {
    LocalSave::SetInt("BestScore", 10);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 1000);
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1000");
}

TEST_F(GameOverWindowTest, AWinAtTheLargestBalanceShowsItAndNextKeepsTheCountOfLevelsInRange) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    world.WriteAsset("scenes/Start.json",
                     R"({"objects": [{"name": "Host", "components": [{"type": "CoDelegator"}]}]})");
    LocalSave::SetInt("Gold", MAX - 7);
    LevelMgr::Instance().SetLogLevel(MAX);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), MAX);
    world.Step(80);
    EXPECT_EQ(w->txtGold->GetText(), std::to_string(MAX));
    ASSERT_TRUE(w->btnNext->Click());
    EXPECT_EQ(LevelMgr::Instance().Level(), 2);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), MAX);
    EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), MAX);
}

// Each level keeps its own best: a worse win shows the level's earlier best, another level starts
// from its own; NEXT names the level it goes to, the first after the last.
TEST_F(GameOverWindowTest, TheBestShownIsThisLevelsAndNextNamesTheLevelItGoesTo) {
    LocalSave::SetInt("LevelBestScore1", 1700);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 1000");
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1700");
    EXPECT_EQ(LocalSave::GetInt("LevelBestScore1", 0), 1700) << "a worse win keeps the level's best";

    const int32_t last = LevelMgr::LevelCount();
    ASSERT_GE(last, 2) << "the shipped levels";
    RefReward::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText("reward",
                                    "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n" +
                                        std::to_string(last) + "\t10\t10\t10\t0\t0\n",
                                    2, 3));
    LevelMgr::Instance().SetLevel(last);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 80");
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL " + std::to_string(last) + " BEST 80") << "the last level's own best";
    EXPECT_EQ(w->txtNext->GetText(), "NEXT: LEVEL 1");
    EXPECT_EQ(GameOverWindow::NextLevel(1), 2);
    EXPECT_EQ(GameOverWindow::NextLevel(last), 1);
}

TEST_F(GameOverWindowTest, ALossPaysNothing) {
    Send::SendMsg(SendType::OnGameOver, {false});
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 60);
    EXPECT_FALSE(w->win->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace scour
