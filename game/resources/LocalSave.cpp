/*
 * Passes typed reads and writes of saved values to the default preference store and keeps no state
 * of its own. Reads ask the store for an entry of the wanted type and fall back to the caller's
 * default when none comes back.
 */
#include "game/resources/LocalSave.h"

#include "engine/prefs/PreferenceStore.h"

namespace scour {
namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Default();
}

}  // namespace

void LocalSave::DeleteAll() {
    Store().DeleteAll();
}
bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

int32_t LocalSave::GetInt(std::string_view key, int32_t defaultValue) {
    const auto e = Store().FindAs(key, engine::PrefType::Int);
    return e ? std::get<int32_t>(e->value) : defaultValue;
}
void LocalSave::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    const auto e = Store().FindAs(key, engine::PrefType::Float);
    return e ? std::get<float>(e->value) : defaultValue;
}
void LocalSave::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    auto e = Store().FindAs(key, engine::PrefType::String);
    return e ? std::get<std::string>(std::move(e->value)) : std::string(defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    // The default goes in as 1 or 0 and the result is compared with 1, so a stored 2 reads as
    // false even when defaultValue is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void LocalSave::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

}  // namespace scour
