/*
 * Turns the settings asset's JSON text into a settings object with a result that tells loaded,
 * missing and damaged apart. Load finds the asset, hands its text to Parse and remembers the
 * outcome for the runtime. Parse first checks that the whole is an object, then reads it field by
 * field: a bad whole gives no settings, a bad field costs only itself.
 */
#include "game/analytics/SDKBundleSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/StateSlots.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"

namespace scour {
namespace {

// Reads one field; a value of the wrong type is reported (without the value) and the default stays.
template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& out, const std::string& file) {
    auto it = j.find(name);
    // An absent field and an explicit null both keep the default without an error line, so an
    // asset may leave fields out.
    if (it == j.end() || it->is_null()) return;
    // Chosen at compile time, so the bool branch never has to assign a string or the reverse. A
    // type other than bool lands in the text branch.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) {
            out = it->get<bool>();
            return;
        }
        engine::Log::Error(fmt::format("{}: /{}: expected true or false; the default is used", file, name));
    } else {
        if (it->is_string()) {
            out = it->get<std::string>();
            return;
        }
        engine::Log::Error(fmt::format("{}: /{}: expected a text; the default is used", file, name));
    }
}

}  // namespace

SDKBundleSettings::Loading SDKBundleSettings::Parse(const std::string& text, const std::string& file) {
    Loading out;
    // The one JSON reader of the assets: it names the place of what it cannot read, and never throws.
    std::string error;
    std::optional<nlohmann::json> parsed = engine::JsonFile::Parse(text, file, error);
    if (!parsed) {
        engine::Log::Error(error + "; the analytics bundle stays off");
        out.result = LoadResult::Damaged;
        return out;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        engine::Log::Error(fmt::format("{}: /: expected an object; the analytics bundle stays off", file));
        out.result = LoadResult::Damaged;
        return out;
    }
    // Starts from the defaults and goes into the result only at the end, so the settings are
    // present exactly when the result is Loaded.
    SDKBundleSettings s;
    ReadField(j, "enableServiceAnalytics", s.enableServiceAnalytics, file);
    ReadField(j, "serviceAnalyticsAndroidGameKey", s.serviceAnalyticsAndroidGameKey, file);
    ReadField(j, "serviceAnalyticsAndroidSecretKey", s.serviceAnalyticsAndroidSecretKey, file);
    ReadField(j, "serviceAnalyticsIosGameKey", s.serviceAnalyticsIosGameKey, file);
    ReadField(j, "serviceAnalyticsIosSecretKey", s.serviceAnalyticsIosSecretKey, file);
    ReadField(j, "socialAppId", s.socialAppId, file);
    ReadField(j, "enableAttribution", s.enableAttribution, file);
    ReadField(j, "attributionIOSToken", s.attributionIOSToken, file);
    ReadField(j, "attributionAndroidToken", s.attributionAndroidToken, file);
    std::string idfa;
    // EditorIdfa is optional, so it is read through a plain string and assigned only when it is a
    // text. An empty text gives a set but empty value; absent, null or another type leaves it
    // unset.
    if (j.contains("EditorIdfa") && !j["EditorIdfa"].is_null()) {
        ReadField(j, "EditorIdfa", idfa, file);
        if (j["EditorIdfa"].is_string()) s.EditorIdfa = idfa;
    }
    out.result = LoadResult::Loaded;
    out.settings = std::move(s);
    return out;
}

SDKBundleSettings::Loading SDKBundleSettings::Load() {
    // One reading a runtime: the facade and the start-up component share it, so a damaged asset is one
    // line.
    static engine::RuntimeLocal<std::optional<Loading>> read;
    // The optional around Loading tells "not read yet" from a remembered failure, so Missing and
    // Damaged are kept as well and not tried again in this runtime.
    std::optional<Loading>& once = *read;
    if (once) return *once;
    auto file = engine::AssetStore::Get().Resolve(SETTING_RESOURCES_PATH, engine::AssetKind::Text);
    // The text is asked for only when the path resolved. A null text therefore means Missing
    // without a file and Damaged with one.
    const engine::TextAsset* text =
        file ? engine::AssetStore::Get().LoadText(SETTING_RESOURCES_PATH) : nullptr;
    if (!text) {
        Loading missing;
        missing.result = file ? LoadResult::Damaged : LoadResult::Missing;  // unreadable: already logged
        once = missing;
        return missing;
    }
    once = Parse(text->Text(), file->string());
    return *once;
}

}  // namespace scour
