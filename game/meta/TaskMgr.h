#pragma once
// The tasks of the task table, one TaskInfo per row in key order. A counter change travels:
// TaskValueChange(type, value) stores the counter and sends TaskValueChange [type]; the handler
// refreshes every task of that type; a task that reaches its Condition completes and sends
// TaskComplete [task id], on which the shop unlocks the items tied to it.
#include <cstdint>
#include <vector>

#include "game/bus/Value.h"
#include "game/core/Singleton.h"
#include "game/meta/TaskInfo.h"
#include "game/tables/TaskType.h"

namespace scour {

class TaskMgr : public Singleton<TaskMgr> {
  public:
    // InitList, then listens to TaskValueChange and to OnGameOver (every level played to its end adds
    // one to the GameTimes counter); Clear stops listening.
    void Init();
    void Clear();
    void InitList();

    // Element 0 is the TaskType whose counter changed; anything else there is an error line and
    // nothing is refreshed.
    void OnTaskValueChange(const Payload& objs);
    // Stores the counter of taskType and announces it.
    void TaskValueChange(TaskType taskType, int32_t value);
    // A level ended: one more game played.
    void OnGameOver(const Payload& objs);

    // False, with an error line, for an id that has no task.
    bool TaskHasComplete(int32_t taskId);
    TaskInfo* GetTaskInfo(int32_t taskId);

    std::vector<TaskInfo> taskInfoList;

  private:
    friend class Singleton<TaskMgr>;
    TaskMgr() = default;
};

}  // namespace scour
