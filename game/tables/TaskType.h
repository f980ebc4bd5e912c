#pragma once
// The counters a task can watch; each is stored under its member name.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_TASK_TYPES(X) \
    X(Nothing, 0)           \
    X(SignInDay, 1)         \
    X(GradeNum, 2)          \
    X(BestScore, 3)         \
    X(GameTimes, 4)         \
    X(ReliveTimes, 5)
SCOUR_NAMED_ENUM(TaskType, int32_t, SCOUR_TASK_TYPES);

}  // namespace scour
