/*
 * Runs the title window: InitCtrl finds its controls, and OnPreOpen announces the level, restarts
 * the idle clock and fills the counters, so the title is right before any message arrives. After
 * that Update drives Idle by time, while the bus messages registered in InitMsg each lead to a
 * full RefreshMeta. The buttons either start the battle or open another window over the title.
 */
#include "game/screens/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include "game/analytics/SDKBundle.h"
#include "game/bus/Send.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/SignMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/screens/SettingWindow.h"
#include "game/screens/ShopWindow.h"
#include "game/screens/SignWindow.h"
#include "game/ui/Util.h"
#include "game/ui/WindowMgr.h"

namespace scour {

void MainWindow::InitCtrl() {
    btnStart = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnStart");
    btnShop = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnShop");
    btnSign = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnSign");
    btnSetting = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnSetting");
    txtGold = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/Gold/txtGold");
    imgSignMark = Util::GetChildControl<engine::GameObject>(&GetGameObject(), "Root/btnSign/imgMark");
    txtGrade = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/Grade/txtGrade");
    expFill = GetTransform().Find("Root/Grade/Bar/Fill");
    logo = dynamic_cast<engine::RectTransform*>(GetTransform().Find("Root/Logo"));
    logoSponge = dynamic_cast<engine::RectTransform*>(GetTransform().Find("Root/LogoSponge"));
    // Idle places the sponge relative to this spot, so it is read before the first Idle moves it;
    // read later, it would take in the bob's offset.
    if (logoSponge) spongeHome = logoSponge->AnchoredPosition();
}

void MainWindow::Update() {
    if (!hasOpen) return;
    idleTime += engine::Time::DeltaTime();
    Idle(idleTime);
}

// Works from t alone and adds nothing up, so Idle(0) gives the starting pose whatever was shown
// before.
void MainWindow::Idle(float t) {
    constexpr float TAU = 6.2831853f;
    if (logo) {
        // Swings between 0.98 and 1.02 of full size, largest a quarter into the period, at 0.8 s.
        const float s = 1.0f + BREATH * std::sin(TAU * t / BREATH_PERIOD);
        logo->SetLocalScale(engine::Vec3(s, s, 1.0f));
    }
    if (logoSponge) {
        // Up and down; a little wider and flatter at the bottom of the bob, taller at the top.
        const float phase = std::sin(TAU * t / BOB_PERIOD);
        // 1 + phase keeps the offset between 0 and twice BOB_HEIGHT, so the home position is the
        // lowest point: 0 units at phase -1, 12 at 0, 24 at 1.
        logoSponge->SetAnchoredPosition(spongeHome + engine::Vec2(0.0f, BOB_HEIGHT * (1.0f + phase)));
        logoSponge->SetLocalScale(engine::Vec3(1.0f - 0.03f * phase, 1.0f + 0.04f * phase, 1.0f));
    }
}

// Reads every value anew whichever message came, so OnMetaChange can ignore its payload.
void MainWindow::RefreshMeta() {
    if (txtGold) txtGold->SetText(std::to_string(CurrencyMgr::Instance().Gold()));
    if (imgSignMark) imgSignMark->SetActive(SignMgr::Instance().HasCanSign());
    GradeMgr& grade = GradeMgr::Instance();
    if (txtGrade) txtGrade->SetText("GRADE " + std::to_string(grade.CurGrade()));
    if (auto* fill = dynamic_cast<engine::RectTransform*>(expFill.Get())) {
        // With no experience to collect the share is 0, which avoids a division by zero. The cast
        // keeps the fraction: 30 of 120 gives 0.25, where whole numbers would give 0.
        const float share = grade.MaxExp() > 0 ? static_cast<float>(grade.CurExp()) / grade.MaxExp() : 0.0f;
        fill->SetAnchorMax({std::clamp(share, 0.0f, 1.0f), 1.0f});
    }
}

void MainWindow::OnPreOpen() {
    SDKBundle::OnGameStarted(std::to_string(LevelMgr::Instance().Level()));
    Send::SendMsg(SendType::OnGameStart);
    SoundMgr::Instance().PlaySound(SoundMgr::TITLE);
    idleTime = 0.0f;
    Idle(0.0f);
    RefreshMeta();
}

void MainWindow::InitMsg() {
    if (btnStart) btnStart->onClick.AddListener<&MainWindow::OnBtnStartClick>(this);
    if (btnShop) btnShop->onClick.AddListener<&MainWindow::OnBtnShopClick>(this);
    if (btnSign) btnSign->onClick.AddListener<&MainWindow::OnBtnSignClick>(this);
    if (btnSetting) btnSetting->onClick.AddListener<&MainWindow::OnBtnSettingClick>(this);
    // A claim pays its gold last, after the day is stored: both follow it.
    for (SendType type : {SendType::GoldChange, SendType::SignDayChange, SendType::GradeChange, SendType::ExpChange})
        msgs.push_back(Send::Register(type, BroadcastCallBack::Of<&MainWindow::OnMetaChange>(this)));
}

// Mirrors InitMsg: each button listener added there needs its removal here, or a later InitMsg
// would add it a second time.
void MainWindow::ClearMsg() {
    if (btnStart) btnStart->onClick.RemoveListener<&MainWindow::OnBtnStartClick>(this);
    if (btnShop) btnShop->onClick.RemoveListener<&MainWindow::OnBtnShopClick>(this);
    if (btnSign) btnSign->onClick.RemoveListener<&MainWindow::OnBtnSignClick>(this);
    if (btnSetting) btnSetting->onClick.RemoveListener<&MainWindow::OnBtnSettingClick>(this);
    msgs.clear();
}

void MainWindow::OnBtnStartClick() {
    // Cleared before the switch, so the Battle state finds it false from its first step.
    PlayerMgr::Instance().isTapToStart = false;
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

void MainWindow::OnBtnShopClick() {
    WindowMgr::Instance().OpenWindow<ShopWindow>();
}

void MainWindow::OnBtnSignClick() {
    WindowMgr::Instance().OpenWindow<SignWindow>();
}

void MainWindow::OnBtnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

}  // namespace scour
