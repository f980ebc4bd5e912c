#include "game/tables/RefReward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    }
    EXPECT_EQ(RefReward::GetRef(4), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefReward key:4"));
}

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

}  // namespace
}  // namespace scour
