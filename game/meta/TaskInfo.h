#pragma once
// One task of the task table: its counter (stored under the TaskType's member name) and whether it is
// complete (stored under "TaskComplete" + the task id, never cleared). A task whose counter reaches
// its Condition completes once and announces TaskComplete [task id]; later values, lower or higher,
// change nothing.
#include <cstdint>
#include <string>

#include "game/meta/TaskState.h"
#include "game/tables/RefTask.h"

namespace scour {

class TaskInfo {
  public:
    static constexpr const char* TASK_COMPLETE = "TaskComplete";

    explicit TaskInfo(const RefTask& _refTask);

    // Reads the completion flag and the counter again (completing the task when it is reached).
    void Refresh();
    void CompleteTask();

    int32_t CurValue() const { return m_curValue; }
    void SetCurValue(int32_t value);

    std::string CompleteKey() const { return TASK_COMPLETE + std::to_string(refTask.TaskId); }

    RefTask refTask;
    TaskState taskState = TaskState::Doing;

  private:
    int32_t m_curValue = 0;
};

}  // namespace scour
