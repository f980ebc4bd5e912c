/*
 * Tests what GameOverWindow makes of a result: the score, the gold paid, the bests kept and the
 * show that counts them up. The fixture loads the UI scene, then fills the reward table, the saved
 * values and a finished run before it opens the window; a test sends OnGameOver and reads the
 * texts and the saves. Saved values change within that send, while the score and gold texts, the
 * stars and the coins catch up as the world is stepped at 1/60 s a frame. ResultShow's static
 * functions are tested on their own at their limits.
 */
#include "game/screens/GameOverWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>
#include <string>

#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/resources/LocalSave.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefReward.h"
#include "game/ui/WindowMgr.h"
#include "game/resources/SoundMgr.h"
#include "engine/log/Log.h"
#include "tests/support/EffectLog.h"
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
        // The cache is static and shared between tests, so rows left by another test are cleared
        // before this one is loaded.
        RefReward::cacheMap->clear();
        D2TableMgr::LoadByTable<int32_t, RefReward>(
            *RefReward::cacheMap,
            D2TableMgr::LoadTableByText(
                "reward",
                "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n"
                "1\t240\t10\t100\t500\t10\t900\t1200\n",
                2, 3));
        LocalSave::SetInt("Gold", 60);
        LocalSave::SetInt("BestScore", 5000);
        LevelMgr::Instance().SetLevel(1);
        PlayerMgr& run = PlayerMgr::Instance();
        // Cleaned is 4 + 3 + 1 = 8, worth 8 x 100 = 800. The bonus is 500 less 10 for each whole
        // second: 30.5 s counts as 30, so 500 - 300 = 200. The score of 1000 expected in the tests
        // is this sum.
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
    // Runs the result's show to its end.
    void PlayOut() { world.Step(static_cast<int>(ResultShow::Length(3, ResultShow::MAX_COINS) * 60.0f) + 2); }
    test::TestWorld world;
    GameOverWindow* w = nullptr;
};

TEST_F(GameOverWindowTest, AWinIsPaidOnceShowsTheScoreAndCountsTheGoldUp) {
    Send::SendMsg(SendType::OnGameOver, {true});
    // Checked before any step: the 240 on top of 60 is saved inside the send and does not wait for
    // the show.
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 300);
    ASSERT_TRUE(w->txtCleaned && w->txtBonus && w->txtEarned && w->txtNext && w->show) << "in the result's template";
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 0") << "the score counts up from 0";
    EXPECT_EQ(w->txtCleaned->GetText(), "8 cleaned x 100 = 800");
    EXPECT_EQ(w->txtBonus->GetText(), "Time bonus (30 s) +200") << "the bonus on its own line";
    // The best of this level: the stored 5000 was some level's, not necessarily this one's.
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1000");
    EXPECT_EQ(w->txtEarned->GetText(), "+240 gold");
    EXPECT_EQ(w->txtNext->GetText(), "NEXT: LEVEL 2");
    EXPECT_EQ(w->txtGold->GetText(), "60") << "the count starts from the balance before the win";
    // 20 frames are a third of a second. The count is under way, so the text is neither its first
    // nor its last value; the number in between is left open.
    world.Step(20);
    const std::string score = w->txtScore->GetText();
    EXPECT_NE(score, "SCORE 0");
    EXPECT_NE(score, "SCORE 1000");
    world.Step(40);  // 1 s: the score is counted, no coin has landed yet
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 1000");
    EXPECT_EQ(w->show->CoinsLanded(), 0);
    EXPECT_GT(w->show->CoinsFlying(), 0);
    EXPECT_EQ(w->txtGold->GetText(), "60") << "the balance waits for the first coin";
    world.Step(25);  // 1.42 s: a few coins are in
    EXPECT_GT(w->show->CoinsLanded(), 0);
    const std::string midway = w->txtGold->GetText();
    EXPECT_NE(midway, "60");
    EXPECT_NE(midway, "300");
    PlayOut();
    EXPECT_EQ(w->txtGold->GetText(), "300");
    // At ten gold a coin, 240 would give 24 coins; the limit makes it 10.
    EXPECT_EQ(w->show->CoinsLanded(), 10) << "one coin a 10 gold, at most ten";
    EXPECT_EQ(w->show->CoinsFlying(), 0);
    EXPECT_EQ(w->show->ConfettiFlying(), 0) << "the confetti has fallen";
    EXPECT_EQ(w->show->StarsShown(), 2) << "1000 is past Star2 (900), short of Star3 (1200)";
}

// The stars the score earns pop in one by one, each with its chime; a coin tick for each coin landing;
// the confetti goes up with the last star.
TEST_F(GameOverWindowTest, StarsPopInOneByOneWithAChimeEachAndCoinsTick) {
    auto device = std::make_unique<testing_support::EffectLog>();
    // Taken before the pointer is moved away; the device it refers to then belongs to AudioDevice.
    testing_support::EffectLog& log = *device;
    engine::AudioDevice::Use(std::move(device));
    for (const char* name : {"star1", "star2", "star3", "coin"})
        world.CopyProjectAsset(std::string("Sound/") + name + ".wav");
    engine::GameObject::Create("Startup")->AddComponent<SoundMgr>();
    world.Step();  // the sound player's channels
    Send::SendMsg(SendType::OnGameOver, {true});
    const auto filled = [&](int n) {
        // A missing node counts as unfilled, so a wrong path shows as a dash in the result and not
        // as a crash.
        engine::Transform* fill = w->win->Find("Stars/Star" + std::to_string(n) + "/Fill");
        return fill && fill->GetGameObject().ActiveSelf();
    };
    const auto stars = [&] { return std::string() + (filled(1) ? "1" : "-") + (filled(2) ? "2" : "-") + (filled(3) ? "3" : "-"); };
    EXPECT_EQ(stars(), "---");
    std::vector<std::string> seen{stars()};
    float confettiFrom = -1.0f;
    for (int frame = 0; frame < 150; ++frame) {
        world.Step();
        // Only changes are kept, so the list gives the order in which the stars fill. Two stars
        // filling in the same frame would leave out a step and fail the comparison.
        if (stars() != seen.back()) seen.push_back(stars());
        if (confettiFrom < 0.0f && w->show->ConfettiFlying() > 0) confettiFrom = w->show->Elapsed();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"---", "1--", "12-"})) << "two stars, one after the other";
    // The start can be noticed only once a frame, so the tolerance of 0.02 s is just above one
    // frame of 1/60 s.
    EXPECT_NEAR(confettiFrom, ResultShow::StarTime(2), 0.02f) << "the confetti with the last star";
    PlayOut();
    std::vector<std::string> chimes, ticks;
    // Both lists keep the order of the log. Anything that is not the coin's sound lands among the
    // chimes, so an unexpected effect fails the check there.
    for (const std::string& e : log.effects) (e == "coin" ? ticks : chimes).push_back(e);
    EXPECT_EQ(chimes, (std::vector<std::string>{"star1", "star2"}));
    EXPECT_EQ(ticks.size(), 10u) << "a tick for each coin";
}

// A bad star row in the reward table: its error line, and the win goes on with one star, paid as ever.
TEST_F(GameOverWindowTest, ABadStarRowShowsOneStarAndTheWinGoesOn) {
    RefReward::cacheMap->clear();
    // Capturing starts before the load, since the error is logged while the row is read.
    engine::LogCapture capture;
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText("reward",
                                    "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n"
                                    "1\t240\t10\t100\t500\t10\t1200\tlots\n",
                                    2, 3));
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "refdata/reward.txt line 3 (level 1)"));
    // The row's other columns still count: 8 x 100 + 200 points and 240 gold, as with a good row.
    Send::SendMsg(SendType::OnGameOver, {true});
    PlayOut();
    EXPECT_EQ(w->show->StarsShown(), 1);
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 1000");
    EXPECT_EQ(w->txtGold->GetText(), "300");
    ASSERT_TRUE(w->btnNext->Click());
    EXPECT_EQ(LevelMgr::Instance().Level(), 2);
}

// The count of coins and the score's count at their edges.
TEST(ResultShowTest, CoinsAndTheScoreCount) {
    // One coin for each ten gold, rounded down, but at least 3 and at most 10 once anything is
    // earned: 39 gives 3, 40 gives 4, 5000 gives 10. Zero or less gives none.
    struct {
        int32_t earned;
        int coins;
    } coins[] = {{0, 0}, {-5, 0}, {1, 3}, {39, 3}, {40, 4}, {99, 9}, {100, 10}, {5000, 10}};
    for (const auto& c : coins) EXPECT_EQ(ResultShow::CoinCount(c.earned), c.coins) << c.earned;
    EXPECT_EQ(ResultShow::ScoreAt(2500, 0.0f), 0);
    EXPECT_EQ(ResultShow::ScoreAt(2500, ResultShow::SCORE_TIME), 2500);
    EXPECT_EQ(ResultShow::ScoreAt(2500, 99.0f), 2500);
    EXPECT_EQ(ResultShow::ScoreAt(INT32_MAX, ResultShow::SCORE_TIME * 0.999f) <= INT32_MAX, true);
    // Sampled frame by frame, the count may pause but must not go back.
    int32_t last = 0;
    for (float t = 0.0f; t <= ResultShow::SCORE_TIME; t += 1.0f / 60.0f) {
        const int32_t v = ResultShow::ScoreAt(2500, t);
        EXPECT_GE(v, last) << t;
        last = v;
    }
    // A star counts from its own StarTime on, that moment included: just before the second star's
    // time one is shown, at the third's all three. A late time does not show more stars than were
    // earned.
    EXPECT_EQ(ResultShow::StarsShownAt(3, ResultShow::StarTime(2) - 0.001f), 1);
    EXPECT_EQ(ResultShow::StarsShownAt(3, ResultShow::StarTime(3)), 3);
    EXPECT_EQ(ResultShow::StarsShownAt(1, 99.0f), 1);
}

TEST_F(GameOverWindowTest, ANewBestIsStoredAndShown) {
    // Below the 1000 points of this run, unlike the fixture's 5000, so the stored best has to be
    // replaced.
    LocalSave::SetInt("BestScore", 10);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 1000);
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1000");
}

TEST_F(GameOverWindowTest, AWinAtTheLargestBalanceShowsItAndNextKeepsTheCountOfLevelsInRange) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    world.WriteAsset("scenes/Start.json",
                     R"({"objects": [{"name": "Host", "components": [{"type": "CoDelegator"}]}]})");
    // Only 7 short of the limit, so adding 240 would overflow; the balance has to stop at MAX. The
    // log level starts at its limit and must stay there, in memory and in the save, while the
    // level still goes from 1 to 2.
    LocalSave::SetInt("Gold", MAX - 7);
    LevelMgr::Instance().SetLogLevel(MAX);
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), MAX);
    PlayOut();
    EXPECT_EQ(w->txtGold->GetText(), std::to_string(MAX));
    ASSERT_TRUE(w->btnNext->Click());
    EXPECT_EQ(LevelMgr::Instance().Level(), 2);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), MAX);
    EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), MAX);
}

// Each level keeps its own best: a worse win shows the level's earlier best, another level starts
// from its own; NEXT names the level it goes to, the first after the last.
TEST_F(GameOverWindowTest, TheBestShownIsThisLevelsAndNextNamesTheLevelItGoesTo) {
    // The key is LevelBestScore followed by the level number. 1700 is above the 1000 this run
    // scores, so it has to survive the win.
    LocalSave::SetInt("LevelBestScore1", 1700);
    Send::SendMsg(SendType::OnGameOver, {true});
    PlayOut();
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 1000");
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL 1 BEST 1700");
    EXPECT_EQ(LocalSave::GetInt("LevelBestScore1", 0), 1700) << "a worse win keeps the level's best";

    const int32_t last = LevelMgr::LevelCount();
    // With a single level the last would also be the first, and their bests could not be told
    // apart.
    ASSERT_GE(last, 2) << "the shipped levels";
    // The new row is for whatever the last level is: 8 cleaned x 10 = 80, and with bonus and
    // penalty 0 nothing is added. It has no star columns, and the score is counted all the same.
    RefReward::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText("reward",
                                    "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n" +
                                        std::to_string(last) + "\t10\t10\t10\t0\t0\n",
                                    2, 3));
    LevelMgr::Instance().SetLevel(last);
    Send::SendMsg(SendType::OnGameOver, {true});
    PlayOut();
    EXPECT_EQ(w->txtScore->GetText(), "SCORE 80");
    EXPECT_EQ(w->txtBest->GetText(), "LEVEL " + std::to_string(last) + " BEST 80") << "the last level's own best";
    EXPECT_EQ(w->txtNext->GetText(), "NEXT: LEVEL 1");
    EXPECT_EQ(GameOverWindow::NextLevel(1), 2);
    EXPECT_EQ(GameOverWindow::NextLevel(last), 1);
}

TEST_F(GameOverWindowTest, ALossPaysNothing) {
    Send::SendMsg(SendType::OnGameOver, {false});
    // The balance is still the fixture's 60: a loss comes by the same message with false, and the
    // row's 240 gold is not added.
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 60);
    EXPECT_FALSE(w->win->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace scour
