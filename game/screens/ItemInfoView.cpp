/*
 * Shows one shop item at a time and keeps only its id, so each later redraw or click asks ShopMgr
 * for the item as it then is. OpenInfo stores the id, shows the panel and starts listening for
 * gold changes, which run Show again; OnCloseClick ends the listening and hides the panel. A
 * successful unlock leaves by the same close path.
 */
#include "game/screens/ItemInfoView.h"

#include "engine/ui/Image.h"
#include "game/bus/Send.h"
#include "game/ui/Util.h"
#include "game/meta/ShopMgr.h"

namespace scour {

ItemInfoView::ItemInfoView(engine::GameObject& _go) : go(&_go) {
    txtDesc = Util::GetChildControl<engine::Text>(&_go, "Message/info");
    txtProgress = Util::GetChildControl<engine::Text>(&_go, "Message/process");
    btnClose = Util::GetChildControl<engine::Button>(&_go, "Button/btnOK");
    btnUnLock = Util::GetChildControl<engine::Button>(&_go, "Button/btnUnlock");
    txtMissing = Util::GetChildControl<engine::Text>(&_go, "Message/missing");
    if (btnClose) closeId = btnClose->onClick.AddListener([this] { OnCloseClick(); });
    if (btnUnLock) unlockId = btnUnLock->onClick.AddListener([this] { OnUnLockClick(); });
    _go.SetActive(false);
}

// The listeners capture this, so they must be gone before the view is; the buttons belong to the
// panel and may outlive it.
ItemInfoView::~ItemInfoView() {
    if (btnClose) btnClose->onClick.RemoveListener(closeId);
    if (btnUnLock) btnUnLock->onClick.RemoveListener(unlockId);
}

// Null before the first OpenInfo, so callers test the result.
ShopItemInfo* ItemInfoView::itemInfo() const {
    return itemId ? ShopMgr::Instance().GetItemInfo(*itemId) : nullptr;
}

void ItemInfoView::OpenInfo(const ShopItemInfo& _itemInfo) {
    itemId = _itemInfo.refShop.ItemId;
    if (go) go->SetActive(true);
    // Opening another item without closing keeps the registration, as OnGoldChange finds the item
    // through itemId.
    if (!goldListener)
        goldListener.emplace(
            Send::Register(SendType::GoldChange, BroadcastCallBack::Of<&ItemInfoView::OnGoldChange>(this)));
    Show(_itemInfo);
}

void ItemInfoView::OnGoldChange(const Payload&) {
    if (const ShopItemInfo* item = itemInfo(); item && go && go->ActiveSelf()) Show(*item);
}

void ItemInfoView::Show(const ShopItemInfo& _itemInfo) {
    if (txtDesc) txtDesc->SetText(_itemInfo.GetDesc());
    if (txtProgress) txtProgress->SetText(_itemInfo.GetProgress());
    const bool locked = _itemInfo.itemState == ShopItemState::Lock;
    // Three cases: not locked hides the button, locked but not ready greys it, locked and ready
    // makes it clickable.
    const bool ready = locked && _itemInfo.CanUnLock();
    if (txtMissing) txtMissing->SetText(locked ? _itemInfo.GetMissing() : std::string());
    if (btnUnLock) {
        btnUnLock->GetGameObject().SetActive(locked);
        btnUnLock->SetInteractable(ready);
        if (auto* fill = btnUnLock->GetGameObject().GetComponent<engine::Image>())
            fill->SetColor(ready ? UNLOCK_READY_COLOUR : UNLOCK_GREYED_COLOUR);
        if (auto* label = Util::GetChildControl<engine::Text>(&btnUnLock->GetGameObject(), "Label"))
            label->SetColor(ready ? LABEL_READY_COLOUR : LABEL_GREYED_COLOUR);
    }
}

void ItemInfoView::OnUnLockClick() {
    ShopItemInfo* item = itemInfo();
    // Any result but Success leaves the panel open on the same item.
    if (item && item->TryUnLockItem() == UnLockItemResult::Success) OnCloseClick();
}

void ItemInfoView::OnCloseClick() {
    goldListener.reset();
    if (go) go->SetActive(false);
}

}  // namespace scour
