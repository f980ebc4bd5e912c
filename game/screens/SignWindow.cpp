/*
 * Lists the sign-in days, one view per day, and redraws the whole list on opening and on a change
 * in the days signed. Views are made as needed by RefreshList, kept in signProxyList and bound
 * again by position.
 */
#include "game/screens/SignWindow.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/ui/Util.h"
#include "game/meta/SignMgr.h"
#include "game/ui/WindowMgr.h"

namespace scour {

void SignWindow::InitCtrl() {
    dayPrefab = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "panelDay/dayPrefab");
    transListParent = GetTransform().Find("panelDay");
    btnClose = Util::GetChildControl<engine::Button>(&GetGameObject(), "btnClose");
    // The template sits among the entries it is cloned for, so it is hidden.
    if (dayPrefab) dayPrefab->SetActive(false);
}

void SignWindow::OnPreOpen() {
    // Comes before the redraw, which would otherwise show the states from before the date was
    // looked at again.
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
        // Clones only what is lacking: with 7 days and no views yet, 7 are made; the next call
        // makes none and binds the same 7 again.
        if (i >= signProxyList.size()) {
            if (!dayPrefab || !transListParent) return;  // the template lacks the list
            engine::GameObject* entry = engine::Instantiate(*dayPrefab, transListParent.Get(), false);
            Util::PlaceInGrid(*entry, *dayPrefab, i, COLUMNS, 16.0f);
            signProxyList.push_back(std::make_unique<SignItemView>(*entry));
        }
        signProxyList[i]->SetData(days[i]);
    }
    // Views past the last day are hidden and kept for a longer list.
    for (size_t i = days.size(); i < signProxyList.size(); ++i) signProxyList[i]->ClearData();
}

void SignWindow::OnSignDayChange(const Payload&) {
    RefreshList();
}

void SignWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<SignWindow>();
}

}  // namespace scour
