#pragma once
// Names of the game's plain enumerations: their text form (member name) for preference keys, trace
// lines and tables, and the table rule for reading them back (member name in any letter case, or
// the member's number written in decimal).
//
// An enumeration and its names come from one list, so a new member can never appear in a trace or a
// stored key as a bare number:
//
//   #define SCOUR_TASK_TYPES(X) X(Nothing, 0) X(SignInDay, 1) X(GradeNum, 2)
//   SCOUR_NAMED_ENUM(TaskType, int32_t, SCOUR_TASK_TYPES)
//
// makes `enum class TaskType : int32_t { Nothing = 0, ... }` and its EnumInfo (used inside namespace
// scour).
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/TextCompare.h"

namespace scour {

template <class E>
struct EnumInfo;  // made by SCOUR_NAMED_ENUM for every enumeration that is named, parsed or used as a key

#define SCOUR_ENUM_MEMBER_(member, value) member = value,
#define SCOUR_ENUM_NAME_(member, value) {Enum::member, #member},
#define SCOUR_NAMED_ENUM(EnumType, Underlying, LIST)                                                 \
    enum class EnumType : Underlying { LIST(SCOUR_ENUM_MEMBER_) };                                   \
    template <>                                                                                      \
    struct EnumInfo<EnumType> {                                                                      \
        using Enum = EnumType;                                                                       \
        static constexpr std::string_view name = #EnumType;                                          \
        static constexpr std::pair<EnumType, std::string_view> members[] = {LIST(SCOUR_ENUM_NAME_)}; \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::members;
    EnumInfo<E>::name;
};

// The member's name; a value that is no member gives its number.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [v, n] : EnumInfo<E>::members)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<long long>(value));
}

using engine::EqualsIgnoreCase;

// A member by name (any letter case) or by its number; nothing for anything else.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [v, n] : EnumInfo<E>::members)
        if (EqualsIgnoreCase(n, text)) return v;
    long long number = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, number);
    if (ec == std::errc() && p == e && b != e) {
        for (const auto& [v, n] : EnumInfo<E>::members)
            if (static_cast<long long>(v) == number) return v;
    }
    return std::nullopt;
}

}  // namespace scour
