/*
 * Checks reward rows loaded into RefReward::cacheMap and the stars that StarsFor gives for a
 * score. Shipped data is tested by rules, with thresholds taken from the records themselves, while
 * short tables written in the tests pin exact numbers and exact error lines. The cache is shared
 * and keeps its rows between tests, so a test loads what it needs before reading.
 */
#include "game/tables/RefReward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "game/tables/D2TableMgr.h"
#include "tests/game/tables/ShippedTable.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RefRewardTest, ShippedTablePaysEveryLevelAndGetRefReportsOthers) {
    LogCapture capture;
    test::LoadShippedTable<RefReward>();
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    ASSERT_EQ(RefReward::cacheMap->size(), 3u);
    for (int level = 1; level <= 3; ++level) {
        const RefReward* r = RefReward::GetRef(level);
        ASSERT_NE(r, nullptr) << level;
        EXPECT_EQ(r->Level, level);
        EXPECT_GT(r->Gold, 0);
        EXPECT_GT(r->Exp, 0);
        EXPECT_GT(r->HazardScore, 0);
        EXPECT_GE(r->TimeBonus, 0);
        EXPECT_GE(r->TimePenalty, 0);
        EXPECT_TRUE(r->starsValid) << level;
        EXPECT_LE(r->Star2, r->Star3) << level;
    }
    // A level outside the table gives null and logs a line, so this lookup comes after the check
    // that loading logged nothing.
    EXPECT_EQ(RefReward::GetRef(4), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefReward key:4"));
}

// The header puts TimePenalty first and Level second. A reader going by position would take the 4
// as the level, and the record would not be found under key 2.
TEST(RefRewardTest, ColumnsAreReadByName) {
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText(
            "reward", "n\nTimePenalty\tLevel\tGold\tExp\tHazardScore\tTimeBonus\n4\t2\t10\t20\t30\t40\n", 2,
            3));
    const RefReward& r = RefReward::cacheMap->at(2);
    EXPECT_EQ(r.Gold, 10);
    EXPECT_EQ(r.Exp, 20);
    EXPECT_EQ(r.HazardScore, 30);
    EXPECT_EQ(r.TimeBonus, 40);
    EXPECT_EQ(r.TimePenalty, 4);
}

// A reward table of the given rows under the shipped header (Level ... Star3).
void LoadRewardRows(const std::string& rows) {
    // Emptied first so that no level from an earlier load remains; the size check on the bad rows
    // below counts on it. Rows are appended as they stand, so each needs its own line end and its
    // cells in the order of the header.
    RefReward::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText(
            "reward", "notes\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n" + rows,
            2, 3));
}

TEST(RefRewardTest, StarsByScoreAgainstTheShippedThresholds) {
    LogCapture capture;
    test::LoadShippedTable<RefReward>();
    struct Case {
        int level, score, stars;
    };
    // Each level's Star2 and Star3 from the table, with the scores just below and at them.
    for (int level = 1; level <= 3; ++level) {
        const RefReward& r = *RefReward::GetRef(level);
        // These two conditions make the cases below meaningful. With Star2 at 0 a score of 0 would
        // already pass it, and with equal thresholds Star3 - 1 would not earn two stars.
        ASSERT_GT(r.Star2, 0) << level;
        ASSERT_GT(r.Star3, r.Star2) << level;
        const Case cases[] = {
            {level, 0, 1},           {level, r.Star2 - 1, 1}, {level, r.Star2, 2},     {level, r.Star3 - 1, 2},
            {level, r.Star3, 3},     {level, INT32_MAX, 3},   {level, -5, 1},
        };
        for (const Case& c : cases) EXPECT_EQ(r.StarsFor(c.score), c.stars) << "level " << c.level << " score " << c.score;
    }
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(RefRewardTest, StarsAtTheBoundariesOfAWrittenRow) {
    LogCapture capture;
    // Thresholds are inclusive, so on level 1 a score of 1999 earns one star and 2000 earns two.
    // On level 3 a score of 700 reaches both thresholds at once and the count jumps from one to
    // three. Neither zero nor equal thresholds count as errors.
    LoadRewardRows("1\t50\t60\t100\t1500\t5\t2000\t2500\n2\t50\t60\t100\t1500\t5\t0\t0\n"
                   "3\t50\t60\t100\t1500\t5\t700\t700\n");
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    struct Case {
        int level, score, stars;
    } cases[] = {
        {1, 0, 1},    {1, 1999, 1}, {1, 2000, 2}, {1, 2499, 2}, {1, 2500, 3}, {1, 9999, 3},
        {2, 0, 3},  // thresholds of zero: every win earns three
        {3, 699, 1},  {3, 700, 3},  // equal thresholds: no second star of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefReward::cacheMap->at(c.level).StarsFor(c.score), c.stars)
            << "level " << c.level << " score " << c.score;
}

TEST(RefRewardTest, ABadStarRowIsAnErrorLineNamingFileAndLineAndItsWinsShowOneStar) {
    struct Case {
        const char* star2;
        const char* star3;
        const char* why;
    } cases[] = {
        {"2500", "2000", "Star2 2500 must not be above Star3 2000"},
        {"-1", "2000", "Star2 -1 and Star3 2000 must not be below zero"},
        {"lots", "2000", "Star2 \"lots\" and Star3 \"2000\" must be whole numbers"},
        {"2000", "", "Star2 \"2000\" and Star3 \"\" must be whole numbers"},
        {"2000", "2.5e3", "Star2 \"2000\" and Star3 \"2.5e3\" must be whole numbers"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the list compared below holds just the one line that this
        // case's load wrote.
        LogCapture capture;
        // The good row first (line 3), the bad one on line 4.
        LoadRewardRows(std::string("1\t50\t60\t100\t1500\t5\t2000\t2500\n2\t80\t90\t150\t1800\t6\t") + c.star2 +
                       "\t" + c.star3 + "\n");
        // Cells that are no whole numbers are quoted as text, while numbers that parse but break a
        // rule are shown bare. "2.5e3" counts as text even though it could be read as 2500.
        EXPECT_THAT(capture.Messages(LogLevel::Error),
                    ElementsAre(std::string("refdata/reward.txt line 4 (level 2): ") + c.why +
                                "; the level's wins show one star"))
            << c.star2 << " " << c.star3;
        // The rest of the row and the table stay usable.
        ASSERT_EQ(RefReward::cacheMap->size(), 2u);
        const RefReward& bad = RefReward::cacheMap->at(2);
        EXPECT_EQ(bad.Gold, 80);
        // With its thresholds rejected the row ignores the score: 0 and 99999 both give one star,
        // although 99999 is above every threshold written in the cases.
        EXPECT_EQ(bad.StarsFor(0), 1);
        EXPECT_EQ(bad.StarsFor(99999), 1);
        EXPECT_EQ(RefReward::cacheMap->at(1).StarsFor(2500), 3);
    }
}

TEST(RefRewardTest, ATableWithoutStarColumnsSaysSoForEachRow) {
    LogCapture capture;
    D2TableMgr::LoadByTable<int32_t, RefReward>(
        *RefReward::cacheMap,
        D2TableMgr::LoadTableByText("reward", "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\n1\t1\t1\t1\t1\t1\n",
                                    2, 3));
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("refdata/reward.txt line 3 (level 1): Star2 \"(no column)\" and Star3 \"(no column)\" "
                            "must be whole numbers; the level's wins show one star"));
    EXPECT_EQ(RefReward::cacheMap->at(1).StarsFor(5000), 1);
}

}  // namespace
}  // namespace scour
