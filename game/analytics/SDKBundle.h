#pragma once
// The game's only way into the analytics bundle: level starts and ends, custom events, and the
// bundle's settings. Level numbers travel as decimal text; an absent level is std::nullopt.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/StateSlots.h"
#include "game/analytics/AnalyticsProvider.h"
#include "game/analytics/EventProperties.h"
#include "game/analytics/SDKBundleSettings.h"

namespace scour {

class SDKBundle {
  public:
    static constexpr const char* Version = "1.0.3";

    // The settings asset, read on first use and kept; null when the asset is missing or damaged.
    static const SDKBundleSettings* SDKSettings();

    static void OnGameStarted(const std::optional<std::string>& levelNumber);
    static void OnGameStarted(const std::optional<std::string>& levelNumber,
                              const EventProperties* eventProperties);
    static void GameSuccess(const std::optional<std::string>& level);
    static void GameFailed(const std::optional<std::string>& level);
    static void GameFinished(bool success, const std::optional<std::string>& level);
    static void OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                               const EventProperties* eventProperties);
    // An empty provider list means the default providers.
    static void TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                 const std::string& type,
                                 const std::vector<AnalyticsProvider>& analyticsProviders);

    // Keeps the settings' attribution token in `token` and returns it.
    static std::string UpdateAttributionToken(const SDKBundleSettings& settings);
    static const std::string& token() { return state->token; }

    // With the settings asset missing: false, false and "".
    static bool IsEnableServiceAnalytics();
    static bool IsEnableAttribution();
    // The attribution token with every space character removed (other white space stays).
    static std::string getToken();

  private:
    struct State {  // kept with the runtime
        std::string token;
        std::optional<SDKBundleSettings> sdkSettings;
    };
    static inline engine::RuntimeLocal<State> state;
};

}  // namespace scour
