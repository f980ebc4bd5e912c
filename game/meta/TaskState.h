#pragma once
// Whether a task is still counting or done for good.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_TASK_STATES(X) \
    X(Doing, 0)              \
    X(Complete, 1)
SCOUR_NAMED_ENUM(TaskState, int32_t, SCOUR_TASK_STATES);

}  // namespace scour
