#pragma once
// How a shop item is unlocked: for free, by gold (Param is the price) or by a task (Param is the task id).
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_UNLOCK_TYPES(X) \
    X(None, 0)                \
    X(Gold, 1)                \
    X(Task, 2)
SCOUR_NAMED_ENUM(UnLockType, int32_t, SCOUR_UNLOCK_TYPES);

}  // namespace scour
