#pragma once
// An analytics-service event waiting for the client to start.
#include <string>

namespace scour {

class ServiceAnalyticsEvent {
  public:
    virtual ~ServiceAnalyticsEvent() = default;
    // Sends the event to the client.
    virtual void Track() = 0;
};

}  // namespace scour
