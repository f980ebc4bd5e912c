#pragma once
// The analytics bundle's configuration, the asset "SDKBundle/Settings" (assets/SDKBundle/Settings.json):
// one JSON object with the fields below by name. The keys and tokens are per-game credentials; the
// shipped asset keeps the secret keys empty. Nothing here is ever written to the log.
#include <optional>
#include <string>

namespace scour {

class SDKBundleSettings {
  public:
    static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";

    bool enableServiceAnalytics = false;
    std::string serviceAnalyticsAndroidGameKey;
    std::string serviceAnalyticsAndroidSecretKey;
    std::string serviceAnalyticsIosGameKey;
    std::string serviceAnalyticsIosSecretKey;
    std::string socialAppId;
    bool enableAttribution = false;
    std::string attributionIOSToken;
    std::string attributionAndroidToken;
    std::optional<std::string> EditorIdfa;

    enum class LoadResult { Loaded, Missing, Damaged };
    struct Loading;
    // Reads the asset. Missing: nothing is logged (the caller decides). Not a JSON object: one error
    // line naming the file and the place, and Damaged. A field of the wrong type: one error line naming
    // the file and the field, which keeps its default; the rest loads. The text is read once a run
    // and each problem is reported once.
    static Loading Load();
    // Parses a settings text; `file` names it in error lines.
    static Loading Parse(const std::string& text, const std::string& file);
};

struct SDKBundleSettings::Loading {
    LoadResult result = LoadResult::Missing;
    std::optional<SDKBundleSettings> settings;  // set when Loaded
};

}  // namespace scour
