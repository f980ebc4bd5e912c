/*
 * Loads two written task rows into RefTask::cacheMap and looks them up through GetRef, which gives
 * null and logs the key when an id is absent.
 */
#include "game/tables/RefTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/tables/D2TableMgr.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

TEST(RefTaskTest, ReadsItsFieldsAndGetRefReportsMissingIds) {
    LogCapture capture;
    D2TableMgr::LoadByTable<int32_t, RefTask>(
        *RefTask::cacheMap,
        D2TableMgr::LoadTableByText(
            "task", "n\nTaskId\tTaskType\tCondition\n1001\tbestScore\t500\n1002\t5\t3\n", 2, 3));
    const RefTask* best = RefTask::GetRef(1001);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->TaskType, TaskType::BestScore);
    EXPECT_EQ(best->Condition, 500);
    // The cell holds the number 5, which is taken as the enumeration value, while the row above
    // matched by name despite its small b.
    EXPECT_EQ(RefTask::GetRef(1002)->TaskType, TaskType::ReliveTimes);
    EXPECT_EQ(RefTask::GetRef(77), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefTask key:77"));
}

}  // namespace
}  // namespace scour
