#pragma once
// One task: a counter (its TaskType) that has to reach Condition.
#include <cstdint>
#include <map>

#include "game/tables/TaskType.h"
#include "game/tables/RefBase.h"

namespace scour {

class RefTask : public RefBase {
  public:
    static constexpr std::string_view className = "RefTask";

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record with that task id; null (with an error line) when there is none.
    static const RefTask* GetRef(int32_t taskId);

    int32_t TaskId = 0;
    scour::TaskType TaskType = scour::TaskType::Nothing;
    int32_t Condition = 0;

    // Every task record by TaskId.
    static inline engine::RuntimeLocal<std::map<int32_t, RefTask>> cacheMap;  // kept with the runtime
};

}  // namespace scour
