#include "game/screens/GameOverWindow.h"

#include <string>

#include "engine/math/Saturate.h"
#include "game/analytics/SDKBundle.h"
#include "game/bus/Send.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/LevelReward.h"
#include "game/meta/ScoreMgr.h"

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
    if (engine::Transform* t = root->Find("win/txtScore"))
        txtScore = t->GetGameObject().GetComponent<engine::Text>();
    if (engine::Transform* t = root->Find("win/txtBest"))
        txtBest = t->GetGameObject().GetComponent<engine::Text>();
    if (engine::Transform* t = root->Find("win/txtGold"))
        txtGold = t->GetGameObject().GetComponent<AnimText>();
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
    if (won) ShowWin();
}

void GameOverWindow::ShowWin() {
    const int32_t goldBefore = CurrencyMgr::Instance().Gold();
    const RunState& run = PlayerMgr::Instance().Run();
    const std::optional<WinReward> paid =
        LevelReward::PayWin(LevelMgr::Instance().Level(), run.HazardsCleaned(), run.RunSeconds());
    ScoreMgr& scores = ScoreMgr::Instance();
    if (txtScore) txtScore->SetText("SCORE " + std::to_string(paid ? paid->score : 0));
    if (txtBest) txtBest->SetText("BEST " + std::to_string(scores.BestScore()));
    if (txtGold) {
        // From the balance before the win, at once, then counting up to the new one.
        txtGold->skipAnim = true;
        txtGold->SetTarget(goldBefore);
        txtGold->SetTarget(CurrencyMgr::Instance().Gold());
    }
}

void GameOverWindow::OnBtnNextClick() {
    LevelMgr& levels = LevelMgr::Instance();
    SDKBundle::GameSuccess(std::to_string(levels.Level()));
    Send::SendMsg(SendType::InitTexture);
    levels.SetLevel(levels.Level() + 1);
    levels.SetLogLevel(engine::AddSaturated(levels.LogLevel(), 1));
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(levels.Level()), GameState::Main, false);
}

void GameOverWindow::OnBtnRestartClick() {
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(LevelMgr::Instance().Level()), GameState::Main,
                                       false);
}

}  // namespace scour
