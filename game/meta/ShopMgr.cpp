/*
 * Builds the shop's entries from the table and reacts to two messages: a request to unlock one
 * item, and the completion of a task. Requests are checked against the item's condition, while a
 * task's completion unlocks its items directly. The entries are plain objects in a vector, so
 * pointers from GetItemInfo hold only until InitList runs again. UnLock sends messages while some
 * methods walk that vector, so a listener must not rebuild it.
 */
#include "game/meta/ShopMgr.h"

#include "engine/log/Log.h"
#include "game/bus/Send.h"
#include "game/resources/LocalSave.h"

namespace scour {

void ShopMgr::Init() {
    InitList();
    Send::RegisterMsg(SendType::TryUnLockItem, BroadcastCallBack::Of<&ShopMgr::OnUnLockItem>(this));
    Send::RegisterMsg(SendType::TaskComplete, BroadcastCallBack::Of<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::Clear() {
    Send::UnregisterMsg(SendType::TryUnLockItem, BroadcastCallBack::Of<&ShopMgr::OnUnLockItem>(this));
    Send::UnregisterMsg(SendType::TaskComplete, BroadcastCallBack::Of<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::InitList() {
    itemInfoList.clear();
    itemInfoList.reserve(RefShop::cacheMap->size());
    // Each constructor calls back into ShopMgr for the id in use; that reads the store, not this
    // half-filled list.
    for (const auto& [id, row] : *RefShop::cacheMap) itemInfoList.emplace_back(row);
}

ShopItemInfo* ShopMgr::GetItemInfo(int32_t itemId) {
    for (ShopItemInfo& item : itemInfoList)
        if (item.refShop.ItemId == itemId) return &item;
    return nullptr;
}

void ShopMgr::TryUnLockItem(int32_t itemId) {
    ShopItemInfo* item = GetItemInfo(itemId);
    if (!item) {
        engine::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    // Tested again although ShopItemInfo::TryUnLockItem tests it too, because the message can come
    // from any sender.
    if (!item->CanUnLock()) {
        engine::Log::Error("Condition is Fail:" + std::to_string(itemId));
        return;
    }
    item->UnLock();
}

void ShopMgr::OnUnLockItem(const Payload& objs) {
    TryUnLockItem(Arg(objs, 0).AsInt());
}

void ShopMgr::OnTaskComplete(const Payload& objs) {
    const int32_t taskId = Arg(objs, 0).AsInt();
    // The message itself counts as proof, so CanUnLock is not asked. Several items may name the
    // same task, so the loop does not stop at the first match.
    for (ShopItemInfo& item : itemInfoList)
        if (item.refShop.UnLockType == UnLockType::Task && item.refShop.Param == taskId) item.UnLock();
}

bool ShopMgr::HasNewItem() const {
    for (const ShopItemInfo& item : itemInfoList)
        if (item.HasNewItem()) return true;
    return false;
}

void ShopMgr::UnLockFreeItems() {
    // Looks at the stored flag, not itemState: a free item in use reads InUse even without a flag
    // and would be passed over.
    for (ShopItemInfo& item : itemInfoList)
        if (item.refShop.UnLockType == UnLockType::None && !LocalSave::GetBool(item.UnLockKey(), false))
            item.UnLock();
}

int32_t ShopMgr::UseItemId() const {
    return LocalSave::GetInt(USE_ITEM_ID, 0);
}

void ShopMgr::SetUseItemId(int32_t value) {
    LocalSave::SetInt(USE_ITEM_ID, value);
    // Two entries can change, the old one and the new one, so the whole list is read again before
    // listeners hear of it.
    for (ShopItemInfo& item : itemInfoList) item.Refresh();
    Send::SendMsg(SendType::UseItemChange, {value});
}

}  // namespace scour
