#pragma once
// The hub between the facade and the providers: it keeps the play counters, then raises events that
// the providers subscribe to. Main thread only; handlers run inside the raising call, in the order
// they were added.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/analytics/AnalyticsProvider.h"
#include "game/analytics/EventProperties.h"
#include "game/analytics/MulticastEvent.h"
#include "game/analytics/SDKBundleSettings.h"

namespace scour {

class ServiceAnalyticsProvider;

class AnalyticsManager {
  public:
    static constexpr const char* NO_GAME_LEVEL = "game";

    // Games played and whether the score was a new high score.
    static inline MulticastEvent<int32_t, bool> OnGamePlayed;
    static inline MulticastEvent<const std::string&, const EventProperties*> OnGameStartedEvent;
    static inline MulticastEvent<bool, float, const std::string&, const EventProperties*> OnGameFinishedEvent;
    static inline MulticastEvent<> OnApplicationFirstLaunchEvent;
    static inline MulticastEvent<> OnApplicationLaunchEvent;
    static inline MulticastEvent<> OnApplicationResumeEvent;
    static inline MulticastEvent<const std::string&, const EventProperties*, const std::string&,
                                 const std::vector<AnalyticsProvider>&>
        OnTrackCustomEvent;

    static const std::vector<AnalyticsProvider>& DefaultAnalyticsProvider();
    static bool HasGameStarted() { return _hasGameStarted; }
    // The analytics-service provider, once Initialize made one (the latest, after a second Initialize).
    static ServiceAnalyticsProvider* GetServiceAnalyticsProvider() { return _serviceAnalyticsProvider; }

    // Creates the providers the settings enable and starts the social SDK.
    static void Initialize(const SDKBundleSettings& settings, bool consent);

    static void TrackGameStarted(const std::optional<std::string>& level,
                                 const EventProperties* eventProperties);
    static void TrackGameFinished(bool levelComplete, float score, const std::optional<std::string>& level,
                                  const EventProperties* eventProperties);
    // An empty provider list goes to the default providers.
    static void TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                 const std::string& type,
                                 const std::vector<AnalyticsProvider>& analyticsProviders);
    static void TrackApplicationLaunch();
    static void OnApplicationResume();

  private:
    static inline bool _hasGameStarted = false;
    static inline ServiceAnalyticsProvider* _serviceAnalyticsProvider = nullptr;
    // Every provider made, kept for the run: their handlers are on the events above.
    static std::vector<std::unique_ptr<ServiceAnalyticsProvider>>& Providers();
};

}  // namespace scour
