/*
 * Checks that shop rows load into RefShop::cacheMap, and that Param fits the unlock type of its
 * row. The shipped shop is loaded together with the task table because a task item's Param is a
 * key into RefTask. Written rows then show which bad cells are logged and which pass in silence.
 */
#include "game/tables/RefShop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefTask.h"
#include "tests/game/tables/ShippedTable.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RefShopTest, ShippedShopTableLoadsCleanAndItsTaskItemsPointAtTasks) {
    LogCapture capture;
    test::LoadShippedTable<RefShop>();
    test::LoadShippedTable<RefTask>();
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    ASSERT_GE(RefShop::cacheMap->size(), 8u);
    int gold = 0, task = 0;
    for (const auto& [id, item] : *RefShop::cacheMap) {
        EXPECT_EQ(id, item.ItemId);
        if (item.UnLockType == UnLockType::Gold) {
            ++gold;
            EXPECT_GT(item.Param, 0);
        }
        if (item.UnLockType == UnLockType::Task) {
            ++task;
            // GetRef also logs a missing id, so a dangling task fails here and again at the last
            // check of the test.
            EXPECT_NE(RefTask::GetRef(item.Param), nullptr) << "item " << id;
        }
        // An item with an unlock condition needs the {0} mark in its text; items of type None are
        // free to leave it out.
        if (item.UnLockType != UnLockType::None) {
            EXPECT_NE(item.Desc.find("{0}"), std::string::npos) << "item " << id;
        }
    }
    EXPECT_GT(gold, 0);
    EXPECT_GT(task, 0);
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(RefShopTest, ReadsItsFieldsAndReportsBadOnes) {
    LogCapture capture;
    TableMap t = D2TableMgr::LoadTableByText(
        "shop", "n\nItemId\tUnLockType\tParam\tDesc\n4\tgold\tabc\tx\n5\t2\t1003\ty\n6\tPlatinum\t9\tz\n", 2,
        3);
    D2TableMgr::LoadByTable<int32_t, RefShop>(*RefShop::cacheMap, t);
    // Enumeration cells match names in any letter case, as "gold" does here, or give the value as
    // a number, as 2 does for Task.
    EXPECT_EQ(RefShop::cacheMap->at(4).UnLockType, UnLockType::Gold);
    EXPECT_EQ(RefShop::cacheMap->at(4).Param, 0);  // letters: silently 0
    EXPECT_EQ(RefShop::cacheMap->at(5).UnLockType, UnLockType::Task);
    EXPECT_EQ(RefShop::cacheMap->at(6).UnLockType, UnLockType::None);
    EXPECT_EQ(RefShop::cacheMap->at(6).Desc, "z");
    // Only Platinum is reported; the "abc" in a number column adds no line.
    EXPECT_THAT(
        capture.Messages(LogLevel::Error),
        ElementsAre("字段名UnLockType:填写错误 UnLockType枚举不存在Platinum这个值, 将返回一个默认值"));
}

TEST(RefShopTest, GetRefOfAMissingKeyLogsItAndGivesNone) {
    (*RefShop::cacheMap)[3].ItemId = 3;
    LogCapture capture;
    ASSERT_NE(RefShop::GetRef(3), nullptr);
    EXPECT_EQ(RefShop::GetRef(3)->ItemId, 3);
    EXPECT_EQ(RefShop::GetRef(-12), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefShop key:-12"));
}

}  // namespace
}  // namespace scour
