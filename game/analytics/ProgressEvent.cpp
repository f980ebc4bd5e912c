/*
 * Hands its status, progress text and optional score to the analytics client.
 */
#include "game/analytics/ProgressEvent.h"

namespace scour {

void ProgressEvent::Track() {
    ServiceAnalyticsClient::NewProgressionEvent(status, progress, score);
}

}  // namespace scour
