#pragma once
// The shop: one ShopItemInfo per row of the shop table (key order) and the item in use ("UseItemID",
// 0 when never chosen). It unlocks an item when asked (TryUnLockItem [id]) and the condition holds,
// and every item tied to a task when that task completes (TaskComplete [task id]).
#include <cstdint>
#include <vector>

#include "game/bus/Value.h"
#include "game/core/Singleton.h"
#include "game/meta/ShopItemInfo.h"

namespace scour {

class ShopMgr : public Singleton<ShopMgr> {
  public:
    static constexpr const char* USE_ITEM_ID = "UseItemID";

    // InitList, then listens to TryUnLockItem and TaskComplete; Clear stops listening.
    void Init();
    void Clear();
    void InitList();

    ShopItemInfo* GetItemInfo(int32_t itemId);
    void TryUnLockItem(int32_t itemId);
    void OnUnLockItem(const Payload& objs);
    void OnTaskComplete(const Payload& objs);
    bool HasNewItem() const;
    // Unlocks every free item not unlocked yet (start-up does this, so the starter item can be chosen
    // again after another was used).
    void UnLockFreeItems();

    int32_t UseItemId() const;
    // Stores the id, refreshes every entry (the item given up becomes choosable again) and announces
    // UseItemChange [id].
    void SetUseItemId(int32_t value);

    std::vector<ShopItemInfo> itemInfoList;

  private:
    friend class Singleton<ShopMgr>;
    ShopMgr() = default;
};

}  // namespace scour
