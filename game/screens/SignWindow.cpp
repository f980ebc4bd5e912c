#include "game/screens/SignWindow.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/core/Util.h"
#include "game/meta/SignMgr.h"
#include "game/ui/WindowMgr.h"

namespace scour {

namespace {

// Entry i sits at the template's place, moved right by its column and down by its row.
void PlaceEntry(engine::GameObject& entry, const engine::GameObject& prefab, size_t i, int columns) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&entry.GetTransform());
    const auto* from = dynamic_cast<const engine::RectTransform*>(&prefab.GetTransform());
    if (!rect || !from) return;
    constexpr float GAP = 16.0f;
    const engine::Vec2 size = from->SizeDelta();
    const float col = static_cast<float>(i % static_cast<size_t>(columns));
    const float row = static_cast<float>(i / static_cast<size_t>(columns));
    rect->SetAnchoredPosition(from->AnchoredPosition() +
                              engine::Vec2(col * (size.x + GAP), -row * (size.y + GAP)));
}

}  // namespace

void SignWindow::InitCtrl() {
    dayPrefab = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "panelDay/dayPrefab");
    transListParent = GetTransform().Find("panelDay");
    btnClose = Util::GetChildControl<engine::Button>(&GetGameObject(), "btnClose");
    if (dayPrefab) dayPrefab->SetActive(false);
}

void SignWindow::OnPreOpen() {
    SignMgr::Instance().RefreshList();
    RefreshList();
}

void SignWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener<&SignWindow::OnCloseClick>(this);
    msgs.push_back(
        Send::Register(SendType::SignDayChange, BroadcastCallBack::Of<&SignWindow::OnSignDayChange>(this)));
}

void SignWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener<&SignWindow::OnCloseClick>(this);
    msgs.clear();
}

void SignWindow::RefreshList() {
    const std::vector<SignInfo>& days = SignMgr::Instance().signInfoList;
    for (size_t i = 0; i < days.size(); ++i) {
        if (i >= signProxyList.size()) {
            if (!dayPrefab || !transListParent) return;  // the template lacks the list
            engine::GameObject* entry = engine::Instantiate(*dayPrefab, transListParent.Get(), false);
            PlaceEntry(*entry, *dayPrefab, i, COLUMNS);
            signProxyList.push_back(std::make_unique<SignItemView>(*entry));
        }
        signProxyList[i]->SetData(days[i]);
    }
    for (size_t i = days.size(); i < signProxyList.size(); ++i) signProxyList[i]->ClearData();
}

void SignWindow::OnSignDayChange(const Payload&) {
    RefreshList();
}

void SignWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<SignWindow>();
}

}  // namespace scour
