#include "game/analytics/SDKBundle.h"

#include <algorithm>

#include "game/analytics/AnalyticsManager.h"

namespace scour {

const SDKBundleSettings* SDKBundle::SDKSettings() {
    if (!_sdkSettings) {
        auto loading = SDKBundleSettings::Load();
        if (loading.settings) _sdkSettings = std::move(loading.settings);
    }
    return _sdkSettings ? &*_sdkSettings : nullptr;
}

void SDKBundle::OnGameStarted(const std::optional<std::string>& levelNumber) {
    AnalyticsManager::TrackGameStarted(levelNumber, nullptr);
}
void SDKBundle::OnGameStarted(const std::optional<std::string>& levelNumber,
                              const EventProperties* eventProperties) {
    AnalyticsManager::TrackGameStarted(levelNumber, eventProperties);
}
void SDKBundle::GameSuccess(const std::optional<std::string>& level) {
    OnGameFinished(true, 0, level, nullptr);
}
void SDKBundle::GameFailed(const std::optional<std::string>& level) {
    OnGameFinished(false, 0, level, nullptr);
}
void SDKBundle::GameFinished(bool success, const std::optional<std::string>& level) {
    OnGameFinished(success, 0, level, nullptr);
}
void SDKBundle::OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                               const EventProperties* eventProperties) {
    AnalyticsManager::TrackGameFinished(levelComplete, score, levelNumber, eventProperties);
}
void SDKBundle::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                 const std::string& type,
                                 const std::vector<AnalyticsProvider>& analyticsProviders) {
    AnalyticsManager::TrackCustomEvent(eventName, eventProperties, type, analyticsProviders);
}

std::string SDKBundle::UpdateAttributionToken(const SDKBundleSettings& settings) {
    _token = settings.attributionAndroidToken;
    return _token;
}

bool SDKBundle::IsEnableServiceAnalytics() {
    const SDKBundleSettings* s = SDKSettings();
    return s && s->enableServiceAnalytics;
}
bool SDKBundle::IsEnableAttribution() {
    const SDKBundleSettings* s = SDKSettings();
    return s && s->enableAttribution;
}
std::string SDKBundle::getToken() {
    const SDKBundleSettings* s = SDKSettings();
    if (!s) return "";
    std::string t = s->attributionAndroidToken;
    std::erase(t, ' ');
    return t;
}

}  // namespace scour
