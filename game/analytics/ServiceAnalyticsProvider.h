#pragma once
// Turns the analytics manager's game and custom events into progression and design events of the
// analytics service. Made once by AnalyticsManager::Initialize; subscribes itself on creation.
#include <cstdint>
#include <string>
#include <vector>

#include "game/analytics/AnalyticsProvider.h"
#include "game/analytics/EventProperties.h"
#include "game/analytics/IAnalyticsProvider.h"

namespace scour {

class ServiceAnalyticsProvider : public IAnalyticsProvider {
  public:
    ServiceAnalyticsProvider() { RegisterEvents(); }
    ServiceAnalyticsProvider(const ServiceAnalyticsProvider&) = delete;
    ServiceAnalyticsProvider& operator=(const ServiceAnalyticsProvider&) = delete;

    // Without consent the provider also leaves the manager's events.
    void Initialize(bool consent) override;

    void OnGameStarted(const std::string& level, const EventProperties* eventProperties);
    // The score goes out truncated toward zero (outside the 32-bit range: clamped to it).
    void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                        const EventProperties* eventProperties);
    void TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                          const std::string& type, const std::vector<AnalyticsProvider>& analyticsProviders);

    void RegisterEvents();
    void UnregisterEvents();

    static int32_t TruncatedScore(float score);

  private:
    uint64_t startedId = 0, finishedId = 0, customId = 0;
};

}  // namespace scour
