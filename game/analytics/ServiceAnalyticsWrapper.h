#pragma once
// Starts the analytics service's client, honours the player's consent and holds events in arrival
// order until the client has started. Without consent every event is dropped for the run.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/StateSlots.h"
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

    static bool IsInitialized() { return state->initialized; }
    static bool IsDisabled() { return state->disabled; }
    static size_t QueuedCount() { return state->queued.size(); }

  private:
    static void Disable();
    static void StartClient();
    static void Track(std::unique_ptr<ServiceAnalyticsEvent> event, const std::string& name);

    // Kept with the runtime.
    struct State {
        bool initialized = false;
        bool disabled = false;
        std::deque<std::unique_ptr<ServiceAnalyticsEvent>> queued;
    };
    static inline engine::RuntimeLocal<State> state;
};

}  // namespace scour
