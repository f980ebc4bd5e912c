/*
 * Ties one list entry's object to a shop item and draws the item's look, text and state on it. The
 * view keeps only the item's id; shopItemInfo looks the item up again when a click needs it, while
 * SetData draws from the item it is handed. SetData binds and shows the entry, ClearData unbinds
 * and hides it, so one view can serve different items over its life.
 */
#include "game/screens/ShopItemView.h"

#include "engine/ui/Image.h"
#include "game/meta/ShopMgr.h"
#include "game/tables/RefLook.h"
#include "game/ui/Util.h"

namespace scour {

ShopItemView::ShopItemView(engine::GameObject& _itemGo) : itemGo(&_itemGo) {
    btnClick = _itemGo.GetComponent<engine::Button>();
    // The lambda holds this view's address, so the id is kept for the destructor to take the
    // listener off; the button can outlive the view.
    if (btnClick) clickId = btnClick->onClick.AddListener([this] { OnClick(); });
    txtDesc = Util::GetChildControl<engine::Text>(&_itemGo, "txtDesc");
    txtState = Util::GetChildControl<engine::Text>(&_itemGo, "txtState");
}

ShopItemView::~ShopItemView() {
    if (btnClick) btnClick->onClick.RemoveListener(clickId);
}

ShopItemInfo* ShopItemView::shopItemInfo() const {
    // Null while the view is unbound, so callers have to test the result.
    return itemId ? ShopMgr::Instance().GetItemInfo(*itemId) : nullptr;
}

void ShopItemView::ShowLook(engine::GameObject& root, const RefLook* look, float alpha) {
    auto* body = Util::GetChildControl<engine::Image>(&root, "imgSoft");
    auto* pad = Util::GetChildControl<engine::Image>(&root, "imgScourer");
    auto* name = Util::GetChildControl<engine::Text>(&root, "txtName");
    const engine::Color white(1.0f);
    // Replaces the colour's alpha and doesn't multiply it: a look stored with alpha 0.5 and drawn
    // at 0.4 comes out at 0.4, not 0.2.
    const auto dimmed = [alpha](engine::Color c) { return engine::Color(c.r, c.g, c.b, alpha); };
    Util::SetPicture(body, dimmed(look ? look->Soft : white), look ? look->PatternPath() : std::string());
    Util::SetPicture(pad, dimmed(look ? look->Scourer : white), std::string());
    if (name) name->SetText(look ? look->Name : std::string());
}

void ShopItemView::SetData(const ShopItemInfo& itemInfo) {
    itemId = itemInfo.refShop.ItemId;
    const bool locked = itemInfo.itemState == ShopItemState::Lock;
    if (itemGo) {
        ShowLook(*itemGo, RefLook::Find(itemInfo.refShop.ItemId), locked ? 0.4f : 1.0f);
        if (auto* background = itemGo->GetComponent<engine::Image>())
            background->SetColor(itemInfo.itemState == ShopItemState::InUse ? IN_USE_COLOUR
                                 : locked                                   ? LOCKED_COLOUR
                                                                            : UNLOCKED_COLOUR);
    }
    // An unlocked item writes an empty text, because a reused entry may still show the unlock text
    // of a locked one.
    if (txtDesc) txtDesc->SetText(locked ? itemInfo.GetDesc() : std::string());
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
    // Needed for fresh clones, whose template is hidden, and for entries that ClearData switched
    // off.
    if (itemGo) itemGo->SetActive(true);
}

void ShopItemView::ClearData() {
    itemId.reset();
    if (itemGo) itemGo->SetActive(false);
}

// The state is read at the moment of the click. Locked items and the one in use fall through with
// no effect; ShopWindow has its own listener on the same button for the locked ones.
void ShopItemView::OnClick() {
    const ShopItemInfo* item = shopItemInfo();
    if (item && item->itemState == ShopItemState::CanUse)
        ShopMgr::Instance().SetUseItemId(item->refShop.ItemId);
}

}  // namespace scour
