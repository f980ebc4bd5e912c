#pragma once
// How a window comes in and goes out (see BaseWindow::PlayOpenAnim and PlayCloseAnim).
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_OPEN_ANIM_TYPES(X) \
    X(None, 0) X(Position, 1) X(Scale, 2) X(Alpha, 3) X(ScaleAndAlpha, 4) X(Custom, 5)
SCOUR_NAMED_ENUM(OpenAnimType, int32_t, SCOUR_OPEN_ANIM_TYPES);

}  // namespace scour
