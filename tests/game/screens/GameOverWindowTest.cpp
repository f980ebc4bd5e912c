#include "game/screens/GameOverWindow.h"

#include <gtest/gtest.h>

#include <limits>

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
    EXPECT_EQ(w->txtBest->GetText(), "BEST 5000");
    EXPECT_EQ(w->txtGold->GetText(), "GOLD 60") << "the count starts from the balance before the win";
    world.Step(20);
    const std::string midway = w->txtGold->GetText();
    EXPECT_NE(midway, "GOLD 60");
    EXPECT_NE(midway, "GOLD 300");
    world.Step(60);
    EXPECT_EQ(w->txtGold->GetText(), "GOLD 300");
}

TEST_F(GameOverWindowTest, ANewBestIsStoredAndShown) {
    LocalSave::SetInt("BestScore", 10);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 1000);
    EXPECT_EQ(w->txtBest->GetText(), "BEST 1000");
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
    EXPECT_EQ(w->txtGold->GetText(), "GOLD " + std::to_string(MAX));
    ASSERT_TRUE(w->btnNext->Click());
    EXPECT_EQ(LevelMgr::Instance().Level(), 2);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), MAX);
    EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), MAX);
}

TEST_F(GameOverWindowTest, ALossPaysNothing) {
    Send::SendMsg(SendType::OnGameOver, {false});
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 60);
    EXPECT_FALSE(w->win->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace scour
