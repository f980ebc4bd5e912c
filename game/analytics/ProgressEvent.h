#pragma once
// A progression event (start, complete or fail of a level) for the analytics service.
#include <cstdint>
#include <optional>
#include <string>

#include "game/analytics/ServiceAnalyticsClient.h"
#include "game/analytics/ServiceAnalyticsEvent.h"

namespace scour {

class ProgressEvent : public ServiceAnalyticsEvent {
  public:
    ProgressEvent(ProgressionStatus status, std::string progress, std::optional<int32_t> score)
        : status(status), progress(std::move(progress)), score(score) {}
    void Track() override;

    ProgressionStatus status;
    std::string progress;
    std::optional<int32_t> score;
};

}  // namespace scour
