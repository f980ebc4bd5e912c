#pragma once
// The counters a task can watch; each is stored under its member name.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

enum class TaskType : int32_t {
    Nothing = 0,
    SignInDay = 1,
    GradeNum = 2,
    BestScore = 3,
    GameTimes = 4,
    ReliveTimes = 5
};

template <>
struct EnumInfo<TaskType> {
    static constexpr std::string_view name = "TaskType";
    static constexpr std::pair<TaskType, std::string_view> members[] = {
        {TaskType::Nothing, "Nothing"},     {TaskType::SignInDay, "SignInDay"},
        {TaskType::GradeNum, "GradeNum"},   {TaskType::BestScore, "BestScore"},
        {TaskType::GameTimes, "GameTimes"}, {TaskType::ReliveTimes, "ReliveTimes"}};
};

}  // namespace scour
