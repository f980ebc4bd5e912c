#pragma once
// A shop item's state, and what an unlock attempt gave.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_SHOP_ITEM_STATES(X) \
    X(InUse, 0)                   \
    X(CanUse, 1)                  \
    X(Lock, 2)
SCOUR_NAMED_ENUM(ShopItemState, int32_t, SCOUR_SHOP_ITEM_STATES);

// Unlocked: the item was not locked; Fail: still locked; Success: unlocked now.
#define SCOUR_UNLOCK_ITEM_RESULTS(X) \
    X(Unlocked, 0)                   \
    X(Fail, 1)                       \
    X(Success, 2)
SCOUR_NAMED_ENUM(UnLockItemResult, int32_t, SCOUR_UNLOCK_ITEM_RESULTS);

}  // namespace scour
