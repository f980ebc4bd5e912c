#pragma once
// The hub between the facade and the providers: it keeps the play counters, then raises events that
// the providers subscribe to. Main thread only; handlers run inside the raising call, in the order
// they were added.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/StateSlots.h"
#include "game/analytics/AnalyticsProvider.h"
#include "game/analytics/EventProperties.h"
#include "game/analytics/MulticastEvent.h"
#include "game/analytics/SDKBundleSettings.h"

namespace scour {

class ServiceAnalyticsProvider;

class AnalyticsManager {
  public:
    static constexpr const char* NO_GAME_LEVEL = "game";

    using GamePlayed = MulticastEvent<int32_t, bool>;
    using GameStarted = MulticastEvent<const std::string&, const EventProperties*>;
    using GameFinished = MulticastEvent<bool, float, const std::string&, const EventProperties*>;
    using Notice = MulticastEvent<>;
    using CustomEvent = MulticastEvent<const std::string&, const EventProperties*, const std::string&,
                                       const std::vector<AnalyticsProvider>&>;

    // The events live with the runtime: their handlers are gone when it goes.
    // Games played and whether the score was a new high score.
    static GamePlayed& OnGamePlayed() { return state->onGamePlayed; }
    static GameStarted& OnGameStartedEvent() { return state->onGameStarted; }
    static GameFinished& OnGameFinishedEvent() { return state->onGameFinished; }
    static Notice& OnApplicationFirstLaunchEvent() { return state->onFirstLaunch; }
    static Notice& OnApplicationLaunchEvent() { return state->onLaunch; }
    static Notice& OnApplicationResumeEvent() { return state->onResume; }
    static CustomEvent& OnTrackCustomEvent() { return state->onCustomEvent; }

    static const std::vector<AnalyticsProvider>& DefaultAnalyticsProvider();
    static bool HasGameStarted() { return state->hasGameStarted; }
    // The analytics-service provider, once Initialize made one (the latest, after a second Initialize).
    static ServiceAnalyticsProvider* GetServiceAnalyticsProvider() { return state->serviceAnalyticsProvider; }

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
    struct State {
        State();
        ~State();
        GamePlayed onGamePlayed;
        GameStarted onGameStarted;
        GameFinished onGameFinished;
        Notice onFirstLaunch;
        Notice onLaunch;
        Notice onResume;
        CustomEvent onCustomEvent;
        bool hasGameStarted = false;
        ServiceAnalyticsProvider* serviceAnalyticsProvider = nullptr;
        // Every provider made, kept for the runtime: their handlers are on the events above, which
        // outlive them (members go in reverse order).
        std::vector<std::unique_ptr<ServiceAnalyticsProvider>> providers;
    };
    static inline engine::RuntimeLocal<State> state;
};

}  // namespace scour
