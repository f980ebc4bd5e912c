#pragma once
// How much the analytics bundle writes when it runs inside the authoring editor (on a device it writes
// every line): ERROR only error lines, WARNING also warnings, DEBUG everything.
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_ZEPH_LOG_LEVELS(X) X(ERROR, 0) X(WARNING, 1) X(DEBUG, 2)
SCOUR_NAMED_ENUM(ZephLogLevel, int32_t, SCOUR_ZEPH_LOG_LEVELS);

}  // namespace scour
