/*
 * Fills the shop window with one view per item and keeps the list and the gold in step with the
 * game while messages are registered. RefreshList is the single path for drawing entries: opening,
 * a change of the item in use and an unlock all lead to it. Clicks on an entry reach two
 * listeners, the view's own for unlocked items and OnEntryClick for locked ones. Gold has its own
 * path through ShowGold.
 */
#include "game/screens/ShopWindow.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/tables/RefLook.h"
#include "game/ui/Util.h"
#include "game/ui/WindowMgr.h"

namespace scour {

void ShopWindow::InitCtrl() {
    itemPrefab = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "Panel/items/item");
    transListParent = GetTransform().Find("Panel/items");
    btnClose = Util::GetChildControl<engine::Button>(&GetGameObject(), "btnClose");
    txtGold = Util::GetChildControl<engine::Text>(&GetGameObject(), "Panel/Gold/txtGold");
    // The template is itself a child of the list, so it would show as an extra entry if left
    // active.
    if (itemPrefab) itemPrefab->SetActive(false);
    if (auto* info = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "Panel/Info"))
        infoView = std::make_unique<ItemInfoView>(*info);
}

void ShopWindow::OnPreOpen() {
    // Closes the detail panel first, so that the window doesn't open with an item left from the
    // last visit.
    if (infoView) infoView->OnCloseClick();
    RefreshList();
    ShowGold();
}

void ShopWindow::InitMsg() {
    msgs.push_back(
        Send::Register(SendType::UseItemChange, BroadcastCallBack::Of<&ShopWindow::OnUseItemChange>(this)));
    msgs.push_back(
        Send::Register(SendType::UnLockItemSuccess, BroadcastCallBack::Of<&ShopWindow::OnUnLockItem>(this)));
    msgs.push_back(
        Send::Register(SendType::GoldChange, BroadcastCallBack::Of<&ShopWindow::OnGoldChange>(this)));
    if (btnClose) btnClose->onClick.AddListener<&ShopWindow::OnCloseClick>(this);
}

void ShopWindow::ClearMsg() {
    // The message registrations live in msgs from InitMsg until here; emptying it keeps a later
    // InitMsg from piling up a second set.
    msgs.clear();
    if (btnClose) btnClose->onClick.RemoveListener<&ShopWindow::OnCloseClick>(this);
}

// Entries are added when short and hidden when over, never destroyed. With 5 entries and 7 items,
// 5 are bound again and 2 cloned; with 3 items, entries 3 and 4 are cleared.
void ShopWindow::RefreshList() {
    const std::vector<ShopItemInfo>& items = ShopMgr::Instance().itemInfoList;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= itemProxyList.size()) {
            if (!itemPrefab || !transListParent) return;  // the template lacks the list
            engine::GameObject* entry = engine::Instantiate(*itemPrefab, transListParent.Get(), false);
            Util::PlaceInGrid(*entry, *itemPrefab, i, COLUMNS, 20.0f);
            itemProxyList.push_back(std::make_unique<ShopItemView>(*entry));
            // Captures the index and not the item, since the entry may show another item after a
            // refresh. The index stays right because views are only ever appended, so the new one
            // sits at i. Hooked up once, at cloning.
            if (engine::Button* button = itemProxyList.back()->btnClick.Get())
                button->onClick.AddListener([this, i] { OnEntryClick(i); });
        }
        itemProxyList[i]->SetData(items[i]);
    }
    for (size_t i = items.size(); i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
}

void ShopWindow::OnUseItemChange(const Payload&) {
    RefreshList();
}

void ShopWindow::OnUnLockItem(const Payload&) {
    RefreshList();
}

void ShopWindow::OnGoldChange(const Payload&) {
    ShowGold();
}

void ShopWindow::ShowGold() {
    if (txtGold) txtGold->SetText(std::to_string(CurrencyMgr::Instance().Gold()));
}

void ShopWindow::OnEntryClick(size_t index) {
    if (index >= itemProxyList.size() || !infoView) return;
    const ShopItemInfo* item = itemProxyList[index]->shopItemInfo();
    // Unlocked items stop here, as the view's own listener deals with them.
    if (!item || item->itemState != ShopItemState::Lock) return;
    infoView->OpenInfo(*item);
    // Uses the default alpha of 1, so the locked item that is dimmed in the list appears in full
    // colour in the panel.
    if (infoView->go) ShopItemView::ShowLook(*infoView->go, RefLook::Find(item->refShop.ItemId));
}

void ShopWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<ShopWindow>();
}

}  // namespace scour
