#pragma once
// A sign-in day: claimable now, claimed, or not yet claimable.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_SIGN_STATES(X) \
    X(CanSign, 0)            \
    X(Signed, 1)             \
    X(SignLock, 2)
SCOUR_NAMED_ENUM(SignState, int32_t, SCOUR_SIGN_STATES);

}  // namespace scour
