#include "game/meta/TaskMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/meta/ScoreMgr.h"
#include "game/meta/ShopItemState.h"
#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TaskMgrTest : public test::MetaTest {
  protected:
    TaskMgr& tasks = TaskMgr::Instance();
};

TEST_F(TaskMgrTest, ABestScoreTaskCompletesOnceWhenTheBestScoreReachesIt) {
    test::LoadTask("7\tBestScore\t100\n");
    LocalSave::SetInt("BestScore", 80);
    tasks.Init();
    TaskInfo* task = tasks.GetTaskInfo(7);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->taskState, TaskState::Doing);
    EXPECT_EQ(task->CurValue(), 80);

    test::BusRecorder bus({SendType::TaskComplete});
    ScoreMgr::Instance().SetScore(120);
    EXPECT_EQ(task->taskState, TaskState::Complete);
    EXPECT_EQ(task->CurValue(), 120);
    EXPECT_TRUE(LocalSave::GetBool("TaskComplete7", false));
    EXPECT_TRUE(tasks.TaskHasComplete(7));
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[7]"));

    ScoreMgr::Instance().SetScore(150);
    EXPECT_THAT(bus.Take(), IsEmpty()) << "a complete task stays complete and says so once";
    tasks.TaskValueChange(TaskType::BestScore, 10);
    EXPECT_EQ(task->taskState, TaskState::Complete) << "also for a lower value";
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(TaskMgrTest, TwoSignInTasksCompleteEachAtItsOwnCount) {
    test::LoadTask("1\tSignInDay\t1\n2\tSignInDay\t3\n");
    tasks.Init();
    test::BusRecorder bus({SendType::TaskComplete});
    tasks.TaskValueChange(TaskType::SignInDay, 1);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[1]"));
    EXPECT_FALSE(tasks.TaskHasComplete(2));
    tasks.TaskValueChange(TaskType::SignInDay, 3);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[2]"));
}

TEST_F(TaskMgrTest, ACounterChangeStoresItAndRefreshesOnlyTheTasksOfItsType) {
    test::LoadTask("1\tGameTimes\t10\n2\tBestScore\t100\n");
    tasks.Init();
    test::BusRecorder bus({SendType::TaskValueChange});
    LocalSave::SetInt("BestScore", 60);  // behind the tasks' back
    tasks.TaskValueChange(TaskType::GameTimes, 5);
    EXPECT_EQ(LocalSave::GetInt("GameTimes", 0), 5);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskValueChange[\"GameTimes\"]"));
    EXPECT_EQ(tasks.GetTaskInfo(1)->CurValue(), 5);
    EXPECT_EQ(tasks.GetTaskInfo(2)->CurValue(), 0) << "not refreshed";
}

TEST_F(TaskMgrTest, AReachedTaskCompletesWhenItIsMadeAndTheFlagStays) {
    test::LoadTask("4\tGradeNum\t5\n");
    LocalSave::SetInt("GradeNum", 5);
    test::BusRecorder bus({SendType::TaskComplete});
    tasks.Init();
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[4]"));
    LocalSave::SetInt("GradeNum", 0);
    tasks.InitList();  // a later run: the flag is read back, no second announcement
    EXPECT_TRUE(tasks.TaskHasComplete(4));
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(TaskMgrTest, ABadTaskValueChangePayloadIsAnErrorLineAndRefreshesNothing) {
    test::LoadTask("1\tGameTimes\t10\n");
    tasks.Init();
    LocalSave::SetInt("GameTimes", 20);
    struct Case {
        const char* name;
        Payload payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"an int", {4}},
        {"another enumeration", {ShopItemState::Lock}},
        {"a string", {"GameTimes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Send::SendMsg(SendType::TaskValueChange, c.payload);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, "TaskValueChange"));
        EXPECT_FALSE(tasks.TaskHasComplete(1));
    }
    Send::SendMsg(SendType::TaskValueChange, {TaskType::GameTimes});
    EXPECT_TRUE(tasks.TaskHasComplete(1));
}

TEST_F(TaskMgrTest, AnUnknownTaskIsNotCompleteWithAnErrorLine) {
    tasks.Init();
    LogCapture capture;
    EXPECT_FALSE(tasks.TaskHasComplete(99));
    EXPECT_EQ(tasks.GetTaskInfo(99), nullptr);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("taskinfo is null:99"));
}

TEST_F(TaskMgrTest, ClearStopsListening) {
    test::LoadTask("1\tGameTimes\t10\n");
    tasks.Init();
    tasks.Clear();
    tasks.TaskValueChange(TaskType::GameTimes, 10);
    EXPECT_FALSE(tasks.TaskHasComplete(1));
}

}  // namespace
}  // namespace scour
