#include "game/screens/ShopWindow.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/core/Util.h"
#include "game/meta/ShopMgr.h"
#include "game/ui/WindowMgr.h"

namespace scour {

namespace {

// Entry i sits at the template's place, moved right by its column and down by its row.
void PlaceEntry(engine::GameObject& entry, const engine::GameObject& prefab, size_t i, int columns) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&entry.GetTransform());
    const auto* from = dynamic_cast<const engine::RectTransform*>(&prefab.GetTransform());
    if (!rect || !from) return;
    constexpr float GAP = 20.0f;
    const engine::Vec2 size = from->SizeDelta();
    const float col = static_cast<float>(i % static_cast<size_t>(columns));
    const float row = static_cast<float>(i / static_cast<size_t>(columns));
    rect->SetAnchoredPosition(from->AnchoredPosition() +
                              engine::Vec2(col * (size.x + GAP), -row * (size.y + GAP)));
}

}  // namespace

void ShopWindow::InitCtrl() {
    itemPrefab = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "Panel/items/item");
    transListParent = GetTransform().Find("Panel/items");
    btnClose = Util::GetChildControl<engine::Button>(&GetGameObject(), "btnClose");
    if (itemPrefab) itemPrefab->SetActive(false);
}

void ShopWindow::InitMsg() {
    msgs.push_back(
        Send::Register(SendType::UseItemChange, BroadcastCallBack::Of<&ShopWindow::OnUseItemChange>(this)));
    msgs.push_back(
        Send::Register(SendType::UnLockItemSuccess, BroadcastCallBack::Of<&ShopWindow::OnUnLockItem>(this)));
    if (btnClose) btnClose->onClick.AddListener<&ShopWindow::OnCloseClick>(this);
}

void ShopWindow::ClearMsg() {
    msgs.clear();
    if (btnClose) btnClose->onClick.RemoveListener<&ShopWindow::OnCloseClick>(this);
}

void ShopWindow::RefreshList() {
    const std::vector<ShopItemInfo>& items = ShopMgr::Instance().itemInfoList;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= itemProxyList.size()) {
            if (!itemPrefab || !transListParent) return;  // the template lacks the list
            engine::GameObject* entry = engine::Instantiate(*itemPrefab, transListParent.Get(), false);
            PlaceEntry(*entry, *itemPrefab, i, COLUMNS);
            itemProxyList.push_back(std::make_unique<ShopItemView>(*entry));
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

void ShopWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<ShopWindow>();
}

}  // namespace scour
