#pragma once
// The state of one shop item: locked, unlocked ("UnLockItemId" + id, never cleared) or the one in
// use. Unlocking asks the shop (TryUnLockItem [id]); the shop unlocks it and announces
// UnLockItemSuccess [the new state]. Gold is not taken on an unlock.
#include <string>

#include "game/meta/ShopItemState.h"
#include "game/tables/RefShop.h"

namespace scour {

class ShopItemInfo {
  public:
    static constexpr const char* UNLOCK_KEY = "UnLockItemId";
    static constexpr const char* NEW_ITEM_KEY = "NewItemId";

    explicit ShopItemInfo(const RefShop& _refShop);

    // The state from the unlock flag and the item in use.
    void Refresh();
    // Whether the unlock condition holds now: free, enough gold, or the task complete.
    bool CanUnLock() const;
    void UnLock();
    // Unlocked when not locked; Success only when the item's unlock flag is set once the shop has
    // handled the request, Fail otherwise.
    UnLockItemResult TryUnLockItem();
    bool HasNewItem() const;
    // The table text with its "{0}" filled in: the price, or the task's target.
    std::string GetDesc() const;
    // "<color=#00FF00>now</color>/target" when it can unlock, #FF0000 when not; empty for free items.
    std::string GetProgress() const;
    // What the player still lacks, in words ("120 more gold", "3 more games"); empty when it can
    // unlock now or is free.
    std::string GetMissing() const;

    std::string UnLockKey() const { return UNLOCK_KEY + std::to_string(refShop.ItemId); }
    std::string NewItemKey() const { return NEW_ITEM_KEY + std::to_string(refShop.ItemId); }

    RefShop refShop;
    ShopItemState itemState = ShopItemState::Lock;
};

}  // namespace scour
