#pragma once
// Names of the game's plain enumerations: their text form (member name) for preference keys, trace
// lines and tables, and the table rule for reading them back (member name in any letter case, or
// the member's number written in decimal).
//
//   template <> struct EnumInfo<TaskType> {
//       static constexpr std::string_view name = "TaskType";
//       static constexpr std::pair<TaskType, std::string_view> members[] = {{TaskType::Nothing, "Nothing"},
//       ...};
//   };
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace scour {

template <class E>
struct EnumInfo;  // specialise for every enumeration that is named, parsed or used as a key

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

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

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
