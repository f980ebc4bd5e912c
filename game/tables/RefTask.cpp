/*
 * Fills a task record from a table row and finds records by task id; a miss is logged and leaves
 * the shared map unchanged.
 */
#include "game/tables/RefTask.h"

namespace scour {

void RefTask::LoadByLine(const RowMap& _value, int32_t _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<scour::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

const RefTask* RefTask::GetRef(int32_t taskId) {
    auto it = cacheMap->find(taskId);
    if (it != cacheMap->end()) return &it->second;
    engine::Log::Error(fmt::format("error RefTask key:{}", taskId));
    return nullptr;
}

}  // namespace scour
