#include "game/screens/GameOverWindow.h"

#include <string>

#include "game/analytics/SDKBundle.h"
#include "game/bus/Send.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/level/LevelMgr.h"

namespace scour {

void GameOverWindow::InitCtrl() {
    root = GetTransform().Find("Root");
    if (!root) return;
    win = root->Find("win");
    lose = root->Find("lose");
    if (engine::Transform* t = root->Find("win/btnNext"))
        btnNext = t->GetGameObject().GetComponent<engine::Button>();
    if (engine::Transform* t = root->Find("lose/btnRestart"))
        btnRestart = t->GetGameObject().GetComponent<engine::Button>();
}

void GameOverWindow::InitMsg() {
    msgs.push_back(
        Send::Register(SendType::OnGameOver, BroadcastCallBack::Of<&GameOverWindow::OnGameOver>(this)));
    if (btnNext) btnNext->onClick.AddListener<&GameOverWindow::OnBtnNextClick>(this);
    if (btnRestart) btnRestart->onClick.AddListener<&GameOverWindow::OnBtnRestartClick>(this);
}

void GameOverWindow::ClearMsg() {
    msgs.clear();
    if (btnNext) btnNext->onClick.RemoveListener<&GameOverWindow::OnBtnNextClick>(this);
    if (btnRestart) btnRestart->onClick.RemoveListener<&GameOverWindow::OnBtnRestartClick>(this);
}

void GameOverWindow::OnGameOver(const Payload& objs) {
    const bool won = Arg(objs, 0).AsBool();
    if (lose) lose->GetGameObject().SetActive(!won);
    if (win) win->GetGameObject().SetActive(won);
}

void GameOverWindow::OnBtnNextClick() {
    LevelMgr& levels = LevelMgr::Instance();
    SDKBundle::GameSuccess(std::to_string(levels.Level()));
    Send::SendMsg(SendType::InitTexture);
    levels.SetLevel(levels.Level() + 1);
    levels.SetLogLevel(levels.LogLevel() + 1);
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(levels.Level()), GameState::Main, false);
}

void GameOverWindow::OnBtnRestartClick() {
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(LevelMgr::Instance().Level()), GameState::Main,
                                       false);
}

}  // namespace scour
