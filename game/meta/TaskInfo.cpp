/*
 * Ties a task's counter to its lasting completion flag. Refresh loads both, and reaching Condition
 * stores the flag, reloads the state and then sends the message. This can already happen in the
 * constructor.
 */
#include "game/meta/TaskInfo.h"

#include "game/bus/Send.h"
#include "game/resources/LocalSave.h"

namespace scour {

TaskInfo::TaskInfo(const RefTask& _refTask) : refTask(_refTask) {
    Refresh();
}

void TaskInfo::Refresh() {
    // The state is read before the counter, because SetCurValue completes a task only while it is
    // Doing.
    taskState = LocalSave::GetBool(CompleteKey(), false) ? TaskState::Complete : TaskState::Doing;
    SetCurValue(LocalSave::GetInt(refTask.TaskType, 0));
}

void TaskInfo::SetCurValue(int32_t value) {
    m_curValue = value;
    if (taskState == TaskState::Doing && value >= refTask.Condition) CompleteTask();
}

void TaskInfo::CompleteTask() {
    LocalSave::SetBool(CompleteKey(), true);
    // The flag is now set, so this nested Refresh finds Complete and SetCurValue does not come
    // back here.
    Refresh();
    Send::SendMsg(SendType::TaskComplete, {refTask.TaskId});
}

}  // namespace scour
