#pragma once
// What a sign-in day pays out.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_REWARD_TYPES(X) \
    X(Coin, 0)                \
    X(Item, 1)
SCOUR_NAMED_ENUM(RewardType, int32_t, SCOUR_REWARD_TYPES);

}  // namespace scour
