/*
 * Checks what a won level pays: ForWin is a pure calculation from a reward row, a hazard count and
 * a time, while PayWin looks the row up by level and passes gold, experience and score on to
 * CurrencyMgr, GradeMgr and ScoreMgr. Results are read back through those managers, through the
 * LocalSave keys they store under, and from the bus messages recorded on the way. Some tests use
 * the shipped tables and compute what they expect from the row; others put a small table of their
 * own into RefReward first. One test joins the level scripts, shop and task tables to show that
 * the score targets can be met.
 */
#include "game/meta/LevelReward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/log/Log.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/ScoreMgr.h"
#include "game/resources/LocalSave.h"
#include "game/gameplay/LevelScript.h"
#include "game/level/LevelMgr.h"
#include "game/tables/RefReward.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefTask.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/game/tables/ShippedTable.h"

namespace scour {
namespace {

using ::testing::ElementsAre;

class LevelRewardTest : public test::MetaTest {
  protected:
    static void LoadShippedTable() { test::LoadShippedTable<RefReward>(); }
};

// Gold and experience are copied from the row whatever the result, so only the score varies here.
// For 8 hazards in 12.9 s the time is cut to 12, giving 8 * 100 + (600 - 12 * 10) = 1280. Infinity
// and NaN must end as a spent bonus, because converting either straight to an integer is undefined
// in C++.
TEST_F(LevelRewardTest, TheScoreIsHazardsTimesTheirScorePlusAShrinkingTimeBonus) {
    RefReward row;
    row.Gold = 7;
    row.Exp = 9;
    row.HazardScore = 100;
    row.TimeBonus = 600;
    row.TimePenalty = 10;
    const struct {
        int32_t hazards;
        float seconds;
        int32_t score;
    } cases[] = {
        {8, 0.0f, 1400},    // the whole bonus
        {8, 12.9f, 1280},   // whole seconds only
        {8, 60.0f, 800},    // the bonus is gone
        {8, 5000.0f, 800},  // and never goes below zero
        {0, 30.0f, 300},    // nothing cleaned: only the bonus
        {-3, -4.0f, 600},   // nonsense counts and times count as none
        {8, std::numeric_limits<float>::infinity(), 800},
        {8, std::numeric_limits<float>::quiet_NaN(), 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hazards << " hazards in " << c.seconds << " s");
        const WinReward r = LevelReward::ForWin(row, c.hazards, c.seconds);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.gold, 7);
        EXPECT_EQ(r.exp, 9);
    }
}

TEST_F(LevelRewardTest, AWinPaysWhatTheShippedTableSaysAndKeepsTheBest) {
    LoadShippedTable();
    LocalSave::SetInt("Gold", 30);  // an earlier run's balance
    const RefReward& row = *RefReward::GetRef(2);
    // The recorder is made after the starting gold is stored, so it holds only what the win itself
    // sends. Both messages carry the change first and the new total second, and gold is announced
    // before the score.
    test::BusRecorder bus({SendType::GoldChange, SendType::ScoreChange});
    const std::optional<WinReward> paid = LevelReward::PayWin(2, 6, 20.5f);
    ASSERT_TRUE(paid);
    // The expected score is built from the row, so retuning the shipped table does not break the
    // test. The 20.5 s passed above count as 20.
    const int32_t score = 6 * row.HazardScore + std::max(0, row.TimeBonus - 20 * row.TimePenalty);
    EXPECT_EQ(paid->gold, row.Gold);
    EXPECT_EQ(paid->score, score);
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 30 + row.Gold);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), row.Exp);
    EXPECT_EQ(ScoreMgr::Instance().Score(), score);
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), score);
    EXPECT_THAT(
        bus.Take(),
        ElementsAre("GoldChange[" + std::to_string(row.Gold) + "," + std::to_string(30 + row.Gold) + "]",
                    "ScoreChange[" + std::to_string(score) + "," + std::to_string(score) + "]"));

    // A worse second win: gold adds up, the best stays.
    ASSERT_TRUE(LevelReward::PayWin(2, 1, 500.0f));
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 30 + 2 * row.Gold);
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), score);
}

// Each win gives 150 experience and the second grade costs 200. The first win leaves 150 and no
// new grade; the second makes 300, which buys grade 2 and leaves 100 towards the next.
TEST_F(LevelRewardTest, EnoughExperienceRaisesTheStoredGrade) {
    RefReward::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText(
            "reward", "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n1\t5\t150\t1\t0\t0\n", 2,
            3));
    ASSERT_TRUE(LevelReward::PayWin(1, 1, 1.0f));
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1) << "150 of the 200 the second grade needs";
    ASSERT_TRUE(LevelReward::PayWin(1, 1, 1.0f));
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 2);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), 100);
}

// Sums that would overflow int32 stop at its maximum, and the message reports the gold really
// added, not the reward. From 2147483640 a reward of 50 fits only 7, so the change reads 7; at the
// maximum it reads 0, but the message is still sent. Starting from the minimum nothing overflows:
// the largest reward lands on -1 and is paid in full.
TEST_F(LevelRewardTest, AWinNearTheLimitsStopsAtTheLargestBalanceAndExperience) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    RefReward::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText("reward",
                                    "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n"
                                    "1\t50\t10\t1\t0\t0\n2\t2147483647\t2147483647\t1\t0\t0\n",
                                    2, 3));
    const struct {
        int32_t level;
        int32_t goldBefore;
        int32_t goldAfter;
        const char* message;
    } cases[] = {
        {1, 2147483640, MAX, "GoldChange[7,2147483647]"},
        {1, MAX, MAX, "GoldChange[0,2147483647]"},
        {2, 1, MAX, "GoldChange[2147483646,2147483647]"},
        {2, MIN, -1, "GoldChange[2147483647,-1]"},
        {1, -70, -20, "GoldChange[50,-20]"},  // a balance below zero is kept, and counts up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " from " << c.goldBefore);
        // Each case starts from an empty store. The starting gold is set before the recorder
        // exists, so its own GoldChange is not mixed with the one under test.
        LocalSave::DeleteAll();
        CurrencyMgr::Instance().SetGold(c.goldBefore);
        GradeMgr::Instance().Init();
        test::BusRecorder bus({SendType::GoldChange});
        ASSERT_TRUE(LevelReward::PayWin(c.level, 1, 0.0f));
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.goldAfter);
        EXPECT_EQ(LocalSave::GetInt("Gold", 0), c.goldAfter);
        EXPECT_THAT(bus.Take(), ElementsAre(c.message));
    }
    // Experience past the limit: one grade, and what is left stays in range.
    LocalSave::DeleteAll();
    GradeMgr& grade = GradeMgr::Instance();
    grade.Init();
    // The sum of 150 and the largest int32 is capped before the grade's 200 is taken off. That is
    // why MAX - 200 is left; capping afterwards would leave MAX - 50. The remainder would pay for
    // many more grades, yet one win raises the grade by one.
    grade.SetCurExp(150);
    ASSERT_TRUE(LevelReward::PayWin(2, 1, 0.0f));
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), MAX - 200);
}

// Every look sold for a best score can be won: some shipped level, cleaned in two minutes, scores its
// target; and the smallest such target is reached by any win of the first level, however slow.
TEST_F(LevelRewardTest, EveryBestScoreLookIsWithinReachOfTheShippedLevels) {
    LoadShippedTable();
    test::LoadShippedTable<RefShop>();
    test::LoadShippedTable<RefTask>();
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    const int32_t levels = LevelMgr::LevelCount(assets);
    ASSERT_GE(levels, 1);
    std::map<int32_t, int32_t> hazards;  // by level
    for (int32_t level = 1; level <= levels; ++level) {
        const std::optional<LevelScript> script = LevelScript::Load(LevelMgr::ScriptFile(assets, level));
        ASSERT_TRUE(script) << level;
        // The map entry starts at zero and sums the three kinds, giving the count a player who
        // cleans the whole level would hand to ForWin.
        for (Hazard h : {Hazard::Fly, Hazard::Rubbish, Hazard::Stain}) hazards[level] += script->Total(h);
        // The score loops below dereference GetRef(level) without a check, so a missing row has to
        // stop the test here.
        ASSERT_NE(RefReward::GetRef(level), nullptr) << "level " << level << " has a reward row";
    }
    std::vector<int32_t> targets;
    for (const auto& [id, item] : *RefShop::cacheMap) {
        // Param is a task id only for items of the Task type. For a Gold item the same column
        // holds a price, so it must not be looked up as a task.
        if (item.UnLockType != UnLockType::Task) continue;
        const RefTask* task = RefTask::GetRef(item.Param);
        ASSERT_NE(task, nullptr) << "item " << id;
        if (task->TaskType == TaskType::BestScore) targets.push_back(task->Condition);
    }
    // With no targets the loop below would pass without checking anything, and min_element would
    // return end, which must not be dereferenced.
    ASSERT_FALSE(targets.empty());
    for (int32_t target : targets) {
        SCOPED_TRACE(target);
        int32_t best = 0;
        for (const auto& [level, count] : hazards)
            best = std::max(best, LevelReward::ForWin(*RefReward::GetRef(level), count, 120.0f).score);
        EXPECT_GE(best, target) << "the best score of a two-minute level";
    }
    const int32_t easiest = *std::min_element(targets.begin(), targets.end());
    // An hour stands for a very slow win. Once the time bonus has run out, the hazards of level 1
    // alone have to carry the score to the smallest target.
    EXPECT_GE(LevelReward::ForWin(*RefReward::GetRef(1), hazards[1], 3600.0f).score, easiest);
}

// With no row PayWin returns an empty optional before touching gold or score, and the lookup logs
// exactly one line.
TEST_F(LevelRewardTest, ALevelWithoutARowPaysNothingWithTheTablesErrorLine) {
    RefReward::cacheMap->clear();
    engine::LogCapture capture;
    EXPECT_FALSE(LevelReward::PayWin(3, 8, 10.0f));
    EXPECT_THAT(capture.Messages(engine::LogLevel::Error), ElementsAre("error RefReward key:3"));
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 0);
    EXPECT_EQ(ScoreMgr::Instance().Score(), 0);
}

}  // namespace
}  // namespace scour
