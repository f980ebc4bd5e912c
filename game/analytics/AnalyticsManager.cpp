#include "game/analytics/AnalyticsManager.h"

#include "game/analytics/AnalyticsStorageHelper.h"
#include "game/analytics/ServiceAnalyticsProvider.h"
#include "game/analytics/SocialSdk.h"
#include "game/analytics/ZephLog.h"

namespace scour {

const std::vector<AnalyticsProvider>& AnalyticsManager::DefaultAnalyticsProvider() {
    static const std::vector<AnalyticsProvider> providers{AnalyticsProvider::ServiceAnalytics};
    return providers;
}

std::vector<std::unique_ptr<ServiceAnalyticsProvider>>& AnalyticsManager::Providers() {
    // Never destroyed: a provider's handlers stay on the events until the process ends.
    static auto* providers = new std::vector<std::unique_ptr<ServiceAnalyticsProvider>>();
    return *providers;
}

void AnalyticsManager::Initialize(const SDKBundleSettings& settings, bool consent) {
    if (settings.enableServiceAnalytics) {
        Providers().push_back(std::make_unique<ServiceAnalyticsProvider>());
        _serviceAnalyticsProvider = Providers().back().get();
        _serviceAnalyticsProvider->Initialize(consent);
    }
    SocialSdk::Initialize();
    ZephLog::Log("ZephSDKBundle", "Initializing the social SDK");
}

void AnalyticsManager::TrackGameStarted(const std::optional<std::string>& level,
                                        const EventProperties* eventProperties) {
    _hasGameStarted = true;
    AnalyticsStorageHelper::IncrementGameCount();
    OnGameStartedEvent.Raise(level.value_or(NO_GAME_LEVEL), eventProperties);
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, float score,
                                         const std::optional<std::string>& level,
                                         const EventProperties* eventProperties) {
    _hasGameStarted = false;
    AnalyticsStorageHelper::UpdateLevel(level);
    if (levelComplete) AnalyticsStorageHelper::IncrementSuccessfulGameCount();
    if (OnGamePlayed.HasHandlers()) {
        const int32_t games = AnalyticsStorageHelper::GetGameCount();
        const bool highScore = AnalyticsStorageHelper::UpdateGameHighestScore(score);
        OnGamePlayed.Raise(games, highScore);
    }
    OnGameFinishedEvent.Raise(levelComplete, score, level.value_or(NO_GAME_LEVEL), eventProperties);
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                        const std::string& type,
                                        const std::vector<AnalyticsProvider>& analyticsProviders) {
    OnTrackCustomEvent.Raise(eventName, eventProperties, type,
                             analyticsProviders.empty() ? DefaultAnalyticsProvider() : analyticsProviders);
}

void AnalyticsManager::TrackApplicationLaunch() {
    AnalyticsStorageHelper::IncrementAppLaunchCount();
    if (AnalyticsStorageHelper::GetAppLaunchCount() == 1) OnApplicationFirstLaunchEvent.Raise();
    OnApplicationLaunchEvent.Raise();
}

void AnalyticsManager::OnApplicationResume() {
    OnApplicationResumeEvent.Raise();
}

}  // namespace scour
