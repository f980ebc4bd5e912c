/*
 * Holds the tasks and keeps them in step with the stored counters. A change is stored first and
 * then announced by type; the handler makes each matching task read its counter from the store, so
 * the message carries no value. The end of a game enters the same path by raising the GameTimes
 * counter. Pointers from GetTaskInfo hold only until InitList rebuilds the vector.
 */
#include "game/meta/TaskMgr.h"

#include "engine/log/Log.h"
#include "engine/math/Saturate.h"
#include "game/bus/Send.h"
#include "game/resources/LocalSave.h"

namespace scour {

void TaskMgr::Init() {
    InitList();
    Send::RegisterMsg(SendType::TaskValueChange, BroadcastCallBack::Of<&TaskMgr::OnTaskValueChange>(this));
    Send::RegisterMsg(SendType::OnGameOver, BroadcastCallBack::Of<&TaskMgr::OnGameOver>(this));
}

void TaskMgr::Clear() {
    Send::UnregisterMsg(SendType::TaskValueChange, BroadcastCallBack::Of<&TaskMgr::OnTaskValueChange>(this));
    Send::UnregisterMsg(SendType::OnGameOver, BroadcastCallBack::Of<&TaskMgr::OnGameOver>(this));
}

void TaskMgr::OnGameOver(const Payload&) {
    // Reads the stored count, adds one without wrapping at the integer limit, and sends it down
    // the normal path, so tasks on GameTimes update like the others.
    TaskValueChange(TaskType::GameTimes, engine::AddSaturated(LocalSave::GetInt(TaskType::GameTimes, 0), 1));
}

void TaskMgr::InitList() {
    taskInfoList.clear();
    // A task may complete while it is made; the list is filled in full before anyone can look it up.
    taskInfoList.reserve(RefTask::cacheMap->size());
    for (const auto& [id, row] : *RefTask::cacheMap) taskInfoList.emplace_back(row);
}

void TaskMgr::OnTaskValueChange(const Payload& objs) {
    if (objs.empty()) {
        engine::Log::Error("TaskValueChange: the payload has no element 0 (the TaskType)");
        return;
    }
    const Value& element = objs[0];
    // The kind is tested before AsEnumValue is called, and the type name before AsEnum, so a
    // payload with another enum is not taken for a TaskType.
    if (element.GetKind() != Value::Kind::Enum ||
        element.AsEnumValue().typeName != EnumInfo<TaskType>::name) {
        engine::Log::Error("TaskValueChange: element 0 is no TaskType (" + element.Describe() + ")");
        return;
    }
    const TaskType type = element.AsEnum<TaskType>();
    // Several tasks can watch one counter with different targets, so the loop goes through the
    // whole list. A refresh may complete a task and send TaskComplete from inside it, so a
    // listener must not rebuild the list.
    for (TaskInfo& task : taskInfoList)
        if (task.refTask.TaskType == type) task.Refresh();
}

void TaskMgr::TaskValueChange(TaskType taskType, int32_t value) {
    // The store must be written before the send, since the handler's Refresh reads the counter
    // from there.
    LocalSave::SetInt(taskType, value);
    Send::SendMsg(SendType::TaskValueChange, {taskType});
}

bool TaskMgr::TaskHasComplete(int32_t taskId) {
    const TaskInfo* task = GetTaskInfo(taskId);
    if (!task) {
        engine::Log::Error("taskinfo is null:" + std::to_string(taskId));
        return false;
    }
    return task->taskState == TaskState::Complete;
}

TaskInfo* TaskMgr::GetTaskInfo(int32_t taskId) {
    for (TaskInfo& task : taskInfoList)
        if (task.refTask.TaskId == taskId) return &task;
    return nullptr;
}

}  // namespace scour
