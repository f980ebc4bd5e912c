#include "game/screens/MainWindow.h"

#include <string>

#include "game/analytics/SDKBundle.h"
#include "game/bus/Send.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Util.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"

namespace scour {

void MainWindow::InitCtrl() {
    btnStart = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnStart");
}

void MainWindow::OnPreOpen() {
    SDKBundle::OnGameStarted(std::to_string(LevelMgr::Instance().Level()));
    Send::SendMsg(SendType::OnGameStart);
}

void MainWindow::InitMsg() {
    if (btnStart) btnStart->onClick.AddListener<&MainWindow::OnBtnStartClick>(this);
}

void MainWindow::ClearMsg() {
    if (btnStart) btnStart->onClick.RemoveListener<&MainWindow::OnBtnStartClick>(this);
}

void MainWindow::OnBtnStartClick() {
    PlayerMgr::Instance().isTapToStart = false;
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

}  // namespace scour
