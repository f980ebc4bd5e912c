/*
 * Hands its name and optional value to the analytics client when tracked.
 */
#include "game/analytics/DesignEvent.h"

#include "game/analytics/ServiceAnalyticsClient.h"

namespace scour {

void DesignEvent::Track() {
    ServiceAnalyticsClient::NewDesignEvent(eventName, eventValue);
}

}  // namespace scour
