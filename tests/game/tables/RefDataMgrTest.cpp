/*
 * Runs the table loads of RefDataMgr on files written to a temporary folder. SetUp makes that
 * folder the assets directory, a test writes the refdata files it needs, and InitBasic or a load
 * coroutine then fills the static cacheMap of the record types. Results are read from those maps,
 * from the order of the log lines and from the pendings counter, which is back at 0 when loading
 * is over.
 */
#include "game/tables/RefDataMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/CoDelegator.h"
#include "game/tables/RefLook.h"
#include "game/tables/RefReward.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSign.h"
#include "game/tables/RefTask.h"
#include "tests/game/tables/ShippedTable.h"
#include "tests/support/TempFolder.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogEntry;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Joins level and text, so one comparison covers severity, wording and order.
std::vector<std::string> Lines(const LogCapture& capture) {
    std::vector<std::string> out;
    for (const LogEntry& e : capture.Entries())
        out.push_back(std::string(engine::Log::LevelName(e.level)) + ": " + e.message);
    return out;
}

class RefDataMgrTest : public ::testing::Test {
  protected:
    // The directory is set before a test body runs, so files written there later are the ones the
    // load finds.
    void SetUp() override { engine::Paths::SetAssetsDir(assets.Path()); }
    testing_support::TempFolder assets;
};

TEST_F(RefDataMgrTest, InitBasicLoadsTheShopSignTaskRewardAndLookTables) {
    assets.Write(
        "refdata/shop.txt",
        "notes\nItemId\tUnLockType\tParam\tDesc\n"
        "1\tNone\t0\tFree\n2\tGold\t300\tCosts {0} gold\n2\tTask\t1\tdropped\nlonely\n3\tTask\t1001\tx\n");
    assets.Write("refdata/sign.txt", "n\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n2\tCoin\t150\n");
    assets.Write("refdata/task.txt", "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n");
    assets.Write("refdata/reward.txt",
                 "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n1\t50\t60\t100\t600\t10\t500\t900\n");
    assets.Write("refdata/look.txt",
                 "n\nItemId\tName\tSoft\tScourer\tPattern\n1\tOcean\t#4FC3F7\t1565c0\tWaves\n");
    LogCapture capture;
    RefDataMgr::Instance().InitBasic();
    ASSERT_EQ(RefLook::cacheMap->size(), 1u);
    EXPECT_EQ(RefLook::cacheMap->at(1).Name, "Ocean");
    EXPECT_EQ(RefLook::cacheMap->at(1).PatternPath(), "textures/Sponge/Waves");
    ASSERT_EQ(RefReward::cacheMap->size(), 1u);
    EXPECT_EQ(RefReward::cacheMap->at(1).Gold, 50);
    // Five content rows leave three records: the second "2" is a duplicate key and "lonely" has
    // one cell for four fields.
    ASSERT_EQ(RefShop::cacheMap->size(), 3u);
    EXPECT_EQ(RefShop::cacheMap->at(2).Param, 300);
    EXPECT_EQ(RefShop::cacheMap->at(3).line, 5);
    ASSERT_EQ(RefSign::cacheMap->size(), 2u);
    EXPECT_EQ(RefSign::cacheMap->at(2).RewardNum, 150);
    ASSERT_EQ(RefTask::cacheMap->size(), 1u);
    EXPECT_EQ(RefTask::cacheMap->at(1001).TaskType, TaskType::BestScore);
    EXPECT_EQ(*RefDataMgr::pendings, 0);
    auto lines = Lines(capture);
    // A fatal check, because front and back must not be called on an empty vector.
    ASSERT_GE(lines.size(), 4u);
    // The first and last lines fix the order: the shop load starts the log and the look load ends
    // it. The refused shop rows also log errors, so the lines between are searched and not
    // compared by position.
    EXPECT_EQ(lines.front(), "info: LoadTable:<shop> start ...");
    EXPECT_THAT(lines, ::testing::Contains("info: LoadTable:<shop> end !!! cnt:3"));
    EXPECT_THAT(lines, ::testing::Contains("info: LoadTable:<sign> end !!! cnt:2"));
    EXPECT_THAT(lines, ::testing::Contains("info: LoadTable:<task> end !!! cnt:1"));
    EXPECT_EQ(lines.back(), "info: LoadTable:<look> end !!! cnt:1");
}

TEST_F(RefDataMgrTest, TheShippedTablesLoadWithoutAnError) {
    for (const char* name : {"shop", "sign", "task", "reward", "look"})
        assets.Write(std::string("refdata/") + name + ".txt", test::ShippedTableText(name));
    LogCapture capture;
    RefDataMgr::Instance().InitBasic();
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    EXPECT_FALSE(RefShop::cacheMap->empty());
    EXPECT_FALSE(RefSign::cacheMap->empty());
    EXPECT_FALSE(RefTask::cacheMap->empty());
    EXPECT_FALSE(RefReward::cacheMap->empty());
    // A rule between two tables: an item id in the shop table must also be a key of the look
    // table. Adding a shop row without a look row fails here.
    for (const auto& [id, row] : *RefShop::cacheMap)
        EXPECT_TRUE(RefLook::cacheMap->contains(id)) << "shop item " << id << " has a look";
}

TEST_F(RefDataMgrTest, MissingShopAssetEndsWithACountOfZero) {
    // shop.txt is left out on purpose; the other four tables are written so that the single error
    // counted at the end can only be about the shop.
    assets.Write("refdata/sign.txt", "n\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n");
    assets.Write("refdata/reward.txt",
                 "n\nLevel\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n1\t50\t60\t100\t600\t10\t500\t900\n");
    assets.Write("refdata/task.txt", "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n");
    assets.Write("refdata/look.txt",
                 "n\nItemId\tName\tSoft\tScourer\tPattern\n1\tOcean\t#4FC3F7\t#1565C0\t\n");
    LogCapture capture;
    RefDataMgr::Instance().InitBasic();
    EXPECT_TRUE(RefShop::cacheMap->empty());
    EXPECT_EQ(RefSign::cacheMap->size(), 1u) << "the other tables load all the same";
    EXPECT_EQ(RefTask::cacheMap->size(), 1u);
    EXPECT_EQ(*RefDataMgr::pendings, 0);
    auto lines = Lines(capture);
    // Guards the three indexed reads below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "info: LoadTable:<shop> start ...");
    EXPECT_THAT(lines[1], ::testing::StartsWith("error: "));
    EXPECT_THAT(lines[1], ::testing::HasSubstr("refdata/shop"));
    // The end line is logged even when the asset is missing, and pendings still returns to 0, so a
    // missing table does not leave the load waiting.
    EXPECT_EQ(lines[2], "info: LoadTable:<shop> end !!! cnt:0");
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST_F(RefDataMgrTest, CoLoadGenericFinishesInTheFrameItStarts) {
    assets.Write("refdata/task.txt",
                 "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n1002\tGameTimes\t10\n");
    LogCapture capture;
    // The coroutine has run to its end by the time this call returns, so the map can be read at
    // once without advancing a frame.
    engine::RoutineHandle running =
        CoDelegator::Coroutine(RefDataMgr::Co_LoadGeneric<int32_t, RefTask>(*RefTask::cacheMap));
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(RefTask::cacheMap->size(), 2u);
    EXPECT_EQ(*RefDataMgr::pendings, 0);
    EXPECT_THAT(Lines(capture), ElementsAre("info: LoadTable:<task> end !!! cnt:2"));  // no start line
}

TEST_F(RefDataMgrTest, InitLogsItsTwoLinesAndFinishesAtOnce) {
    LogCapture capture;
    engine::RoutineHandle running = CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    EXPECT_FALSE(running.IsRunning());
    // No refdata file exists in this test, and a load of a missing table would have logged an
    // error. Two info lines alone therefore show that Init does not load tables; InitBasic does
    // that.
    EXPECT_THAT(Lines(capture),
                ElementsAre("info: RefDataMgr Init Start!!!", "info: RefDataMgr Init End!!!"));
    EXPECT_TRUE(RefShop::cacheMap->empty());
}

}  // namespace
}  // namespace scour
