#pragma once
// The game's static front of the preference store: truth values kept as the ints 1 and 0, and keys made
// from enumeration values by member name (TaskType::BestScore is the key "BestScore", the same entry as
// the plain key "BestScore"). A key that holds another type than the one read is one error line naming
// the key (never the value) and reads as the default; the next write puts the right type in its place.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/EnumNames.h"

namespace scour {

class LocalSave {
  public:
    LocalSave() = default;

    static void DeleteAll();
    static bool HasKey(std::string_view key);

    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetInt(std::string_view key, int32_t value);
    template <NamedEnum E>
    static int32_t GetInt(E key, int32_t defaultValue) {
        return GetInt(std::string_view(EnumName(key)), defaultValue);
    }
    template <NamedEnum E>
    static void SetInt(E key, int32_t value) {
        SetInt(std::string_view(EnumName(key)), value);
    }

    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);

    // True only for a stored 1; an absent key reads as defaultValue and stays absent.
    static bool GetBool(std::string_view key, bool defaultValue);
    // Stores 1 for true, 0 for false.
    static void SetBool(std::string_view key, bool value);
};

}  // namespace scour
