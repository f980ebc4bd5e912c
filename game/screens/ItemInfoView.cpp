#include "game/screens/ItemInfoView.h"

#include "game/ui/Util.h"
#include "game/meta/ShopMgr.h"

namespace scour {

ItemInfoView::ItemInfoView(engine::GameObject& _go) : go(&_go) {
    txtDesc = Util::GetChildControl<engine::Text>(&_go, "Message/info");
    txtProgress = Util::GetChildControl<engine::Text>(&_go, "Message/process");
    btnClose = Util::GetChildControl<engine::Button>(&_go, "Button/btnOK");
    btnUnLock = Util::GetChildControl<engine::Button>(&_go, "Button/btnUnlock");
    if (btnClose) closeId = btnClose->onClick.AddListener([this] { OnCloseClick(); });
    if (btnUnLock) unlockId = btnUnLock->onClick.AddListener([this] { OnUnLockClick(); });
    _go.SetActive(false);
}

ItemInfoView::~ItemInfoView() {
    if (btnClose) btnClose->onClick.RemoveListener(closeId);
    if (btnUnLock) btnUnLock->onClick.RemoveListener(unlockId);
}

ShopItemInfo* ItemInfoView::itemInfo() const {
    return itemId ? ShopMgr::Instance().GetItemInfo(*itemId) : nullptr;
}

void ItemInfoView::OpenInfo(const ShopItemInfo& _itemInfo) {
    itemId = _itemInfo.refShop.ItemId;
    if (go) go->SetActive(true);
    if (txtDesc) txtDesc->SetText(_itemInfo.GetDesc());
    if (txtProgress) txtProgress->SetText(_itemInfo.GetProgress());
    if (btnUnLock) btnUnLock->GetGameObject().SetActive(_itemInfo.itemState == ShopItemState::Lock);
}

void ItemInfoView::OnUnLockClick() {
    ShopItemInfo* item = itemInfo();
    if (item && item->TryUnLockItem() == UnLockItemResult::Success && go) go->SetActive(false);
}

void ItemInfoView::OnCloseClick() {
    if (go) go->SetActive(false);
}

}  // namespace scour
