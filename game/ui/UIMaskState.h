#pragma once
// Whether a pooled window mask is free or lent to a window.
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_UI_MASK_STATES(X) X(None, 0) X(Use, 1)
SCOUR_NAMED_ENUM(UIMaskState, int32_t, SCOUR_UI_MASK_STATES);

}  // namespace scour
