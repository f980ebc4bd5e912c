/*
 * Draws one sign-in day on its object and passes a claim on to SignMgr. The view stores just the
 * day number and looks up the day's state at each Refresh, which SetData and a claim both go
 * through. Without a day it is hidden and a claim does nothing.
 */
#include "game/screens/SignItemView.h"

#include <string>

#include "game/ui/Util.h"
#include "game/meta/SignMgr.h"

namespace scour {

SignItemView::SignItemView(engine::GameObject& _signGo) : signGo(&_signGo) {
    imgGet = Util::GetChildControl<engine::Image>(&_signGo, "imgGet");
    btnCanGet = Util::GetChildControl<engine::Button>(&_signGo, "btnCanGet");
    btnLock = Util::GetChildControl<engine::Button>(&_signGo, "btnLock");
    txtDay = Util::GetChildControl<engine::Text>(&_signGo, "txtDay");
    txtReward = Util::GetChildControl<engine::Text>(&_signGo, "txtReward");
    // Both lambdas hold this view's address; the ids let the destructor remove them before that
    // address goes stale.
    if (btnCanGet) getId = btnCanGet->onClick.AddListener([this] { OnGetClick(); });
    if (btnLock) lockId = btnLock->onClick.AddListener([this] { OnLockClick(); });
}

SignItemView::~SignItemView() {
    if (btnCanGet) btnCanGet->onClick.RemoveListener(getId);
    if (btnLock) btnLock->onClick.RemoveListener(lockId);
}

SignInfo* SignItemView::signInfo() const {
    return day ? SignMgr::Instance().GetSignInfo(*day) : nullptr;
}

void SignItemView::SetData(const SignInfo& _signInfo) {
    // Has to be set before Refresh, which finds its data through the day.
    day = _signInfo.refSign.Day;
    if (signGo) signGo->SetActive(true);
    Refresh();
}

void SignItemView::ClearData() {
    day.reset();
    if (signGo) signGo->SetActive(false);
}

void SignItemView::Refresh() {
    const SignInfo* info = signInfo();
    // A day that can't be found leaves the entry as last drawn.
    if (!info) return;
    // The three parts are switched by one state, so at most one of them shows.
    if (btnCanGet) btnCanGet->GetGameObject().SetActive(info->signState == SignState::CanSign);
    if (btnLock) btnLock->GetGameObject().SetActive(info->signState == SignState::SignLock);
    if (imgGet) imgGet->GetGameObject().SetActive(info->signState == SignState::Signed);
    if (txtReward) txtReward->SetText(std::to_string(info->refSign.RewardNum));
    if (txtDay) txtDay->SetText("Day " + std::to_string(info->refSign.Day));
}

void SignItemView::OnGetClick() {
    if (!day) return;
    SignMgr::Instance().TrySign(*day);
    // Runs whatever came of the claim, drawing the state SignMgr holds afterwards.
    Refresh();
}

}  // namespace scour
