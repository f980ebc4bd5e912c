#pragma once
// How a shop item is unlocked: for free, by gold (Param is the price) or by a task (Param is the task id).
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

enum class UnLockType : int32_t { None = 0, Gold = 1, Task = 2 };

template <>
struct EnumInfo<UnLockType> {
    static constexpr std::string_view name = "UnLockType";
    static constexpr std::pair<UnLockType, std::string_view> members[] = {
        {UnLockType::None, "None"}, {UnLockType::Gold, "Gold"}, {UnLockType::Task, "Task"}};
};

}  // namespace scour
