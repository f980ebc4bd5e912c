/*
 * Forwards level starts, level ends and custom events to AnalyticsManager, and answers questions
 * about the settings from a copy kept with the runtime. The short finish calls meet in
 * OnGameFinished with a score of 0 and no properties. The settings queries go through SDKSettings,
 * which loads on first need and may give null, so each has an answer for that case.
 */
#include "game/analytics/SDKBundle.h"

#include <algorithm>

#include "game/analytics/AnalyticsManager.h"

namespace scour {

const SDKBundleSettings* SDKBundle::SDKSettings() {
    State& s = *state;
    if (!s.sdkSettings) {
        auto loading = SDKBundleSettings::Load();
        // Only a successful load is kept here; after a failure the next call asks Load again,
        // which repeats its remembered outcome. Load returns a copy, so moving out of it leaves
        // the remembered one whole.
        if (loading.settings) s.sdkSettings = std::move(loading.settings);
    }
    return s.sdkSettings ? &*s.sdkSettings : nullptr;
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
    // Kept exactly as the settings have it, spaces included, unlike the result of getToken.
    state->token = settings.attributionAndroidToken;
    return state->token;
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
    // Works on a copy, so the settings keep their text. "ab cd " becomes "abcd", and a token of
    // spaces alone becomes empty, which AttributionClient::Awake treats as missing.
    std::erase(t, ' ');
    return t;
}

}  // namespace scour
