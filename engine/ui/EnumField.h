#pragma once
// Reads an enumeration field of a UI component from its member's name ("ScreenSpaceOverlay").
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine::detail {

template <class E>
bool ReadEnumName(const nlohmann::json& j, E& out, FieldContext& ctx,
                  std::span<const std::pair<const char*, E>> names) {
    std::string known;
    for (const auto& [name, value] : names) {
        if (j.is_string() && j.get<std::string>() == name) {
            out = value;
            return true;
        }
        known += known.empty() ? name : std::string(", ") + name;
    }
    ctx.error = "expected one of " + known;
    return false;
}

}  // namespace engine::detail
