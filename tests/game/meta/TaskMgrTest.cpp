/*
 * Runs the task manager against small tab-separated task tables and checks when tasks complete,
 * what is stored and what is announced. Tests load a table, seed counters in LocalSave, call Init,
 * then move a counter by a direct call, a bus message or the score and grade managers. Results are
 * read from the task objects, the stored keys and the recorded messages. The table and any seeded
 * counter have to be in place before Init, because tasks read their value, and may complete, while
 * they are made.
 */
#include "game/meta/TaskMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/ScoreMgr.h"
#include "game/meta/ShopMgr.h"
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
    // Goes through ScoreMgr, so the link from a new best score to the task is covered too: 120
    // passes both the old best of 80 and the target of 100.
    ScoreMgr::Instance().SetScore(120);
    EXPECT_EQ(task->taskState, TaskState::Complete);
    // The value is not capped at the target of 100.
    EXPECT_EQ(task->CurValue(), 120);
    // The flag's key is "TaskComplete" followed by the task id, here 7.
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
    // Columns are task id, counter type and target. Both rows share a type, so one change reaches
    // both: 1 meets the first target but not 3.
    test::LoadTask("1\tSignInDay\t1\n2\tSignInDay\t3\n");
    tasks.Init();
    test::BusRecorder bus({SendType::TaskComplete});
    tasks.TaskValueChange(TaskType::SignInDay, 1);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[1]"));
    EXPECT_FALSE(tasks.TaskHasComplete(2));
    // 3 also satisfies task 1, but that one is already complete, so task 2 alone is announced.
    tasks.TaskValueChange(TaskType::SignInDay, 3);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[2]"));
}

TEST_F(TaskMgrTest, ACounterChangeStoresItAndRefreshesOnlyTheTasksOfItsType) {
    test::LoadTask("1\tGameTimes\t10\n2\tBestScore\t100\n");
    tasks.Init();
    test::BusRecorder bus({SendType::TaskValueChange});
    // A plain store write sends no message, so task 2 keeps the 0 it read in Init. If the
    // GameTimes change refreshed it, it would show 60.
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
    // Has to exist before Init, since the completion is announced during it.
    test::BusRecorder bus({SendType::TaskComplete});
    tasks.Init();
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[4]"));
    // With the counter back under the target of 5, the task can be complete only through its
    // stored flag.
    LocalSave::SetInt("GradeNum", 0);
    tasks.InitList();  // a later run: the flag is read back, no second announcement
    EXPECT_TRUE(tasks.TaskHasComplete(4));
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(TaskMgrTest, ABadTaskValueChangePayloadIsAnErrorLineAndRefreshesNothing) {
    test::LoadTask("1\tGameTimes\t10\n");
    tasks.Init();
    // 20 is already past the target of 10, so any payload that led to a refresh would complete the
    // task and fail the check in the loop.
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
    // The correct enumeration type gets through, which shows the task was ready to complete all
    // along.
    Send::SendMsg(SendType::TaskValueChange, {TaskType::GameTimes});
    EXPECT_TRUE(tasks.TaskHasComplete(1));
}

TEST_F(TaskMgrTest, AnUnknownTaskIsNotCompleteWithAnErrorLine) {
    tasks.Init();
    LogCapture capture;
    EXPECT_FALSE(tasks.TaskHasComplete(99));
    EXPECT_EQ(tasks.GetTaskInfo(99), nullptr);
    // Two lookups but one line: just one of the two calls reports the unknown id.
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("taskinfo is null:99"));
}

// Where a level ends and where the grade rises, the task counters move, so the looks tied to "Play
// 10 games" and "Reach grade 5" unlock in play.
TEST_F(TaskMgrTest, LevelsPlayedAndGradesGainedCompleteTheirTasksAndUnlockTheirLooks) {
    test::LoadTask("5\tGameTimes\t3\n6\tGradeNum\t3\n");
    // For a Task item the third column is the id of the task that unlocks it: item 6 waits for
    // task 5, item 8 for task 6.
    test::LoadShop("0\tNone\t0\tFree\n6\tTask\t5\tPlay {0} games\n8\tTask\t6\tReach grade {0}\n");
    ShopMgr::Instance().Init();
    tasks.Init();
    // Comes after the tasks exist, because its start-up can raise GradeNum and that change has to
    // reach them.
    GradeMgr::Instance().Init();
    const auto locked = [](int32_t item) {
        return ShopMgr::Instance().GetItemInfo(item)->itemState == ShopItemState::Lock;
    };
    // The lock is checked before each game, so it is the third one that opens item 6; counts 1 and
    // 2 stay under the target of 3.
    for (int game = 1; game <= 3; ++game) {
        EXPECT_TRUE(locked(6)) << "before game " << game;
        Send::SendMsg(SendType::OnGameOver, {true});
        EXPECT_EQ(LocalSave::GetInt("GameTimes", 0), game);
    }
    EXPECT_TRUE(tasks.TaskHasComplete(5));
    EXPECT_FALSE(locked(6));

    EXPECT_EQ(LocalSave::GetInt("GradeNum", 0), 1) << "a fresh store is grade 1";
    GradeMgr::Instance().SetCurExp(200);  // grade 2
    EXPECT_EQ(LocalSave::GetInt("GradeNum", 0), 2);
    EXPECT_TRUE(locked(8));
    GradeMgr::Instance().SetCurExp(300);  // grade 3
    EXPECT_EQ(LocalSave::GetInt("GradeNum", 0), 3);
    EXPECT_FALSE(locked(8));

    // Clear stops the counting but leaves the stored 3 as it is.
    tasks.Clear();
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(LocalSave::GetInt("GameTimes", 0), 3) << "not counted once cleared";
}

// A store from before grades were counted: the counter catches up with the grade at start-up.
TEST_F(TaskMgrTest, AStoredGradeAheadOfItsCounterCompletesTheTaskAtStartUp) {
    test::LoadTask("6\tGradeNum\t5\n");
    // Grade is stored but GradeNum is not, so the task starts from 0 and stays open until GradeMgr
    // copies the 7 over, which passes the target of 5.
    LocalSave::SetInt("Grade", 7);
    tasks.Init();
    EXPECT_FALSE(tasks.TaskHasComplete(6));
    GradeMgr::Instance().Init();
    EXPECT_EQ(LocalSave::GetInt("GradeNum", 0), 7);
    EXPECT_TRUE(tasks.TaskHasComplete(6));
}

TEST_F(TaskMgrTest, ClearStopsListening) {
    test::LoadTask("1\tGameTimes\t10\n");
    tasks.Init();
    tasks.Clear();
    // 10 would meet the target exactly if the task were still listening.
    tasks.TaskValueChange(TaskType::GameTimes, 10);
    EXPECT_FALSE(tasks.TaskHasComplete(1));
}

}  // namespace
}  // namespace scour
