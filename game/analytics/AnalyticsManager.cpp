/*
 * Turns the game's tracking calls into stored counters and events that providers listen to.
 * Methods that count write to AnalyticsStorageHelper before they raise, so a handler that reads
 * the storage sees the new numbers. The events, the providers and the game-started flag share one
 * State per runtime.
 */
#include "game/analytics/AnalyticsManager.h"

#include "game/analytics/AnalyticsStorageHelper.h"
#include "game/analytics/ServiceAnalyticsProvider.h"
#include "game/analytics/SocialSdk.h"
#include "game/analytics/ZephLog.h"

namespace scour {

// The list is a function-local static, so the returned reference stays valid after the call.
const std::vector<AnalyticsProvider>& AnalyticsManager::DefaultAnalyticsProvider() {
    static const std::vector<AnalyticsProvider> providers{AnalyticsProvider::ServiceAnalytics};
    return providers;
}

AnalyticsManager::State::State() = default;
AnalyticsManager::State::~State() = default;  // where ServiceAnalyticsProvider is complete

void AnalyticsManager::Initialize(const SDKBundleSettings& settings, bool consent) {
    if (settings.enableServiceAnalytics) {
        State& s = *state;
        s.providers.push_back(std::make_unique<ServiceAnalyticsProvider>());
        // Points at the provider itself and not at its slot in the vector, so it survives the
        // vector growing.
        s.serviceAnalyticsProvider = s.providers.back().get();
        s.serviceAnalyticsProvider->Initialize(consent);
    }
    SocialSdk::Initialize();
    ZephLog::Log("ZephSDKBundle", "Initializing the social SDK");
}

void AnalyticsManager::TrackGameStarted(const std::optional<std::string>& level,
                                        const EventProperties* eventProperties) {
    state->hasGameStarted = true;
    AnalyticsStorageHelper::IncrementGameCount();
    // Without a level, handlers get NO_GAME_LEVEL. The string is a temporary that dies once Raise
    // returns, so a handler that keeps it must copy it.
    OnGameStartedEvent().Raise(level.value_or(NO_GAME_LEVEL), eventProperties);
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, float score,
                                         const std::optional<std::string>& level,
                                         const EventProperties* eventProperties) {
    state->hasGameStarted = false;
    AnalyticsStorageHelper::UpdateLevel(level);
    if (levelComplete) AnalyticsStorageHelper::IncrementSuccessfulGameCount();
    // The high score is compared and updated only when somebody listens; with no handler,
    // UpdateGameHighestScore is not called for this score.
    if (OnGamePlayed().HasHandlers()) {
        const int32_t games = AnalyticsStorageHelper::GetGameCount();
        const bool highScore = AnalyticsStorageHelper::UpdateGameHighestScore(score);
        OnGamePlayed().Raise(games, highScore);
    }
    OnGameFinishedEvent().Raise(levelComplete, score, level.value_or(NO_GAME_LEVEL), eventProperties);
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                        const std::string& type,
                                        const std::vector<AnalyticsProvider>& analyticsProviders) {
    OnTrackCustomEvent().Raise(eventName, eventProperties, type,
                             analyticsProviders.empty() ? DefaultAnalyticsProvider() : analyticsProviders);
}

void AnalyticsManager::TrackApplicationLaunch() {
    AnalyticsStorageHelper::IncrementAppLaunchCount();
    // The counter has just gone up, so 1 means the first recorded launch. That launch raises both
    // events, the first-launch one before the general one.
    if (AnalyticsStorageHelper::GetAppLaunchCount() == 1) OnApplicationFirstLaunchEvent().Raise();
    OnApplicationLaunchEvent().Raise();
}

void AnalyticsManager::OnApplicationResume() {
    OnApplicationResumeEvent().Raise();
}

}  // namespace scour
