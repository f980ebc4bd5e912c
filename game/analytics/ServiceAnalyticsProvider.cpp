/*
 * Passes the analytics manager's events on to ServiceAnalyticsWrapper: level starts and ends as
 * progression events, custom events as design events. The constructor subscribes, so what is
 * raised before Initialize already reaches the wrapper, which queues it. The stored ids tie each
 * subscription to its removal, and event properties are not passed on.
 */
#include "game/analytics/ServiceAnalyticsProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/ServiceAnalyticsWrapper.h"

namespace scour {

// The handlers capture this, so the provider has to outlive its subscriptions. A second call would
// overwrite the ids and leave the first handlers impossible to remove.
void ServiceAnalyticsProvider::RegisterEvents() {
    startedId = AnalyticsManager::OnGameStartedEvent().Add(
        [this](const std::string& level, const EventProperties* props) { OnGameStarted(level, props); });
    finishedId = AnalyticsManager::OnGameFinishedEvent().Add(
        [this](bool complete, float score, const std::string& level, const EventProperties* props) {
            OnGameFinished(complete, score, level, props);
        });
    customId = AnalyticsManager::OnTrackCustomEvent().Add(
        [this](const std::string& name, const EventProperties* props, const std::string& type,
               const std::vector<AnalyticsProvider>& providers) {
            TrackCustomEvent(name, props, type, providers);
        });
}

void ServiceAnalyticsProvider::UnregisterEvents() {
    AnalyticsManager::OnGameStartedEvent().Remove(startedId);
    AnalyticsManager::OnGameFinishedEvent().Remove(finishedId);
    AnalyticsManager::OnTrackCustomEvent().Remove(customId);
}

void ServiceAnalyticsProvider::Initialize(bool consent) {
    // False comes back only when consent is refused and the client has not started.
    if (!ServiceAnalyticsWrapper::Initialize(consent)) UnregisterEvents();
}

void ServiceAnalyticsProvider::OnGameStarted(const std::string& level, const EventProperties*) {
    ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Start, level, std::nullopt);
}

int32_t ServiceAnalyticsProvider::TruncatedScore(float score) {
    // Casting NaN to an integer is undefined, so it becomes 0 first.
    if (std::isnan(score)) return 0;
    // A double holds both 32-bit limits exactly, which a float cannot: -2.7 gives -2, and 3e9
    // gives 2147483647.
    const double t = std::trunc(static_cast<double>(score));
    return static_cast<int32_t>(std::clamp(t, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void ServiceAnalyticsProvider::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                              const EventProperties*) {
    ServiceAnalyticsWrapper::TrackProgressEvent(
        levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail, levelNumber,
        TruncatedScore(score));
}

void ServiceAnalyticsProvider::TrackCustomEvent(const std::string& eventName, const EventProperties*,
                                                const std::string&,
                                                const std::vector<AnalyticsProvider>& analyticsProviders) {
    // An empty provider list sends nothing here.
    if (std::find(analyticsProviders.begin(), analyticsProviders.end(),
                  AnalyticsProvider::ServiceAnalytics) != analyticsProviders.end())
        ServiceAnalyticsWrapper::TrackDesignEvent(eventName, std::nullopt);
}

}  // namespace scour
