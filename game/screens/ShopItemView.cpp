#include "game/screens/ShopItemView.h"

#include "game/ui/Util.h"
#include "game/meta/ShopMgr.h"

namespace scour {

ShopItemView::ShopItemView(engine::GameObject& _itemGo) : itemGo(&_itemGo) {
    btnClick = _itemGo.GetComponent<engine::Button>();
    if (btnClick) clickId = btnClick->onClick.AddListener([this] { OnClick(); });
    txtDesc = Util::GetChildControl<engine::Text>(&_itemGo, "txtDesc");
    txtState = Util::GetChildControl<engine::Text>(&_itemGo, "txtState");
}

ShopItemView::~ShopItemView() {
    if (btnClick) btnClick->onClick.RemoveListener(clickId);
}

ShopItemInfo* ShopItemView::shopItemInfo() const {
    return itemId ? ShopMgr::Instance().GetItemInfo(*itemId) : nullptr;
}

void ShopItemView::SetData(const ShopItemInfo& itemInfo) {
    itemId = itemInfo.refShop.ItemId;
    if (txtDesc) txtDesc->SetText(itemInfo.GetDesc());
    if (txtState) {
        switch (itemInfo.itemState) {
            case ShopItemState::InUse:
                txtState->SetText("IN USE");
                break;
            case ShopItemState::CanUse:
                txtState->SetText("USE");
                break;
            case ShopItemState::Lock:
                txtState->SetText("LOCKED");
                break;
        }
    }
    if (itemGo) itemGo->SetActive(true);
}

void ShopItemView::ClearData() {
    itemId.reset();
    if (itemGo) itemGo->SetActive(false);
}

void ShopItemView::OnClick() {
    const ShopItemInfo* item = shopItemInfo();
    if (item && item->itemState == ShopItemState::CanUse)
        ShopMgr::Instance().SetUseItemId(item->refShop.ItemId);
}

}  // namespace scour
