#pragma once
// Starts the analytics service's client, honours the player's consent and holds events in arrival
// order until the client has started. Without consent every event is dropped for the run.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/analytics/ServiceAnalyticsClient.h"
#include "game/analytics/ServiceAnalyticsEvent.h"

namespace scour {

class ServiceAnalyticsWrapper {
  public:
    static constexpr const char* TAG = "ServiceAnalyticsWrapper";

    // True once the client has started (with consent).
    static bool Initialize(bool consent);
    static void TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                   std::optional<int32_t> score);
    static void TrackDesignEvent(const std::string& eventName, std::optional<float> eventValue);

    static bool IsInitialized() { return _isInitialized; }
    static bool IsDisabled() { return _isDisabled; }
    static size_t QueuedCount() { return QueuedEvents.size(); }

  private:
    static void Disable();
    static void StartClient();
    static void Track(std::unique_ptr<ServiceAnalyticsEvent> event, const std::string& name);

    static inline bool _isInitialized = false;
    static inline bool _isDisabled = false;
    static inline std::deque<std::unique_ptr<ServiceAnalyticsEvent>> QueuedEvents;
};

}  // namespace scour
