#pragma once
// The layer of a window: the canvas of the UI root it is placed under.
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_WINDOW_TYPES(X) X(Normal, 0) X(Modal, 1) X(Tips, 2) X(System, 3)
SCOUR_NAMED_ENUM(WindowType, int32_t, SCOUR_WINDOW_TYPES);

}  // namespace scour
