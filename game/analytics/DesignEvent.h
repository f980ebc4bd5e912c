#pragma once
// A design (custom) event for the analytics service.
#include <optional>
#include <string>

#include "game/analytics/ServiceAnalyticsEvent.h"

namespace scour {

class DesignEvent : public ServiceAnalyticsEvent {
  public:
    DesignEvent(std::string eventName, std::optional<float> eventValue)
        : eventName(std::move(eventName)), eventValue(eventValue) {}
    void Track() override;

    std::string eventName;
    std::optional<float> eventValue;
};

}  // namespace scour
