/*
 * Checks that the daily sign-in rows load into RefSign::cacheMap under their day number, and how
 * the RewardType cell is read. The shipped table must hold days 1 to 7 without a gap, while a
 * small written table covers the forms a cell may take.
 */
#include "game/tables/RefSign.h"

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

TEST(RefSignTest, ShippedTableHoldsSevenDaysAndGetRefReportsOthers) {
    LogCapture capture;
    test::LoadShippedTable<RefSign>();
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    ASSERT_EQ(RefSign::cacheMap->size(), 7u);
    for (int day = 1; day <= 7; ++day) {
        const RefSign* r = RefSign::GetRef(day);
        ASSERT_NE(r, nullptr) << day;
        EXPECT_EQ(r->Day, day);
        EXPECT_GT(r->RewardNum, 0);
        EXPECT_EQ(r->RewardType, RewardType::Coin) << "every reward is paid in gold: the table says so";
    }
    // Day 8 is the first one past the table: the lookup gives null and logs its key, so it follows
    // the check for a silent load.
    EXPECT_EQ(RefSign::GetRef(8), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefSign key:8"));
}

TEST(RefSignTest, RewardTypeByNameOrNumber) {
    LogCapture capture;
    D2TableMgr::LoadByTable<int32_t, RefSign>(
        *RefSign::cacheMap, D2TableMgr::LoadTableByText(
                               "sign", "n\nDay\tRewardType\tRewardNum\n1\titem\t2\n2\t1\t3\n3\t\t4\n", 2, 3));
    // "item" in lower case and the number 1 lead to the same value, so designers may write either
    // form.
    EXPECT_EQ(RefSign::cacheMap->at(1).RewardType, RewardType::Item);
    EXPECT_EQ(RefSign::cacheMap->at(2).RewardType, RewardType::Item);
    EXPECT_EQ(RefSign::cacheMap->at(3).RewardType, RewardType::Coin);  // empty: the zero value, silently
    EXPECT_EQ(RefSign::cacheMap->at(3).RewardNum, 4);
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
}  // namespace scour
