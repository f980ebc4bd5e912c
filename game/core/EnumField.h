#pragma once
// Enumeration fields of the game's components in scene and template files: a member's name in any
// letter case ("Scale") or its number. Anything else is reported with the known names.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldCodec.h"
#include "game/core/EnumNames.h"

namespace engine {

template <scour::NamedEnum E>
struct FieldCodec<E> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, E& out, FieldContext& ctx) {
        std::optional<E> v;
        if (j.is_string()) v = scour::ParseEnum<E>(j.get<std::string>());
        if (j.is_number_integer()) v = scour::ParseEnum<E>(std::to_string(j.get<long long>()));
        if (v) {
            out = *v;
            return true;
        }
        std::string known;
        for (const auto& [value, name] : scour::EnumInfo<E>::members)
            known += (known.empty() ? "" : ", ") + std::string(name);
        ctx.error = "expected one of " + known;
        return false;
    }
};

}  // namespace engine
