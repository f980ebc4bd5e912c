#pragma once
// Names a provider in the routing of custom events.
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_ANALYTICS_PROVIDERS(X) X(ZephAnalytics, 0) X(ServiceAnalytics, 1)
SCOUR_NAMED_ENUM(AnalyticsProvider, int32_t, SCOUR_ANALYTICS_PROVIDERS);

}  // namespace scour
