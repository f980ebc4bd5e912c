/*
 * Shows the result of a run and leads on from it. OnGameOver picks the panel, and for a win
 * ShowWin pays the reward, fills in the lines and starts the ResultShow. The buttons then load the
 * next level or the same one again. InitCtrl must run before InitMsg, which hooks the buttons it
 * found.
 */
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
#include "game/tables/RefReward.h"
#include "game/ui/Util.h"

namespace scour {

// Without "Root" every reference stays empty and the window shows nothing. Other missing nodes
// cost just their own line or button, since each use tests its reference.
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
    const auto text = [this](const char* path) -> engine::Text* {
        engine::Transform* t = root->Find(path);
        return t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
    };
    txtCleaned = text("win/txtCleaned");
    txtBonus = text("win/txtBonus");
    txtEarned = text("win/txtEarned");
    txtNext = text("win/btnNext/Label");
    if (win) {
        // The show lives on the win panel and is added if the template has none. Bind comes after
        // the texts are found because it is handed them, and a missing one arrives as null.
        show = Util::AddMissingComponent<ResultShow>(win->GetGameObject());
        show->Bind(*win, txtScore.Get(), txtGold.Get(), root->Find("win/txtEarned"));
    }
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

// The win panel is made active before ShowWin, so the show starts on a visible panel. The payment
// sits in ShowWin and does not depend on the panel being there.
void GameOverWindow::OnGameOver(const Payload& objs) {
    const bool won = Arg(objs, 0).AsBool();
    if (lose) lose->GetGameObject().SetActive(!won);
    if (win) win->GetGameObject().SetActive(won);
    if (won) ShowWin();
}

// Pays first and displays afterwards: the lines show the reward that PayWin returned, not one
// worked out again here.
void GameOverWindow::ShowWin() {
    // Must be read before PayWin adds the gold, or the balance would have nothing to count up
    // from.
    const int32_t goldBefore = CurrencyMgr::Instance().Gold();
    const RunState& run = PlayerMgr::Instance().Run();
    const int32_t level = LevelMgr::Instance().Level();
    const std::optional<WinReward> paid = LevelReward::PayWin(level, run.HazardsCleaned(), run.RunSeconds());
    // When PayWin returns nothing, the lines show a default WinReward, and the star count below
    // falls back to 1.
    const WinReward shown = paid.value_or(WinReward{});
    if (txtCleaned)
        txtCleaned->SetText(std::to_string(shown.hazards) + " cleaned x " + std::to_string(shown.hazardScore) +
                            " = " + std::to_string(shown.hazardPoints));
    if (txtBonus)
        txtBonus->SetText("Time bonus (" + std::to_string(shown.seconds) + " s) +" +
                          std::to_string(shown.timeBonus));
    if (txtScore) txtScore->SetText("SCORE " + std::to_string(shown.score));
    // Read after the payment, so a best score stored by it already appears here.
    if (txtBest)
        txtBest->SetText("LEVEL " + std::to_string(level) + " BEST " +
                         std::to_string(ScoreMgr::LevelBestScore(level)));
    if (txtEarned) txtEarned->SetText("+" + std::to_string(shown.gold) + " gold");
    if (txtNext) txtNext->SetText("NEXT: LEVEL " + std::to_string(NextLevel(level)));
    const RefReward* row = RefReward::Find(level);
    // The stars come from the level's row in the reward table. An unpaid win or a level without a
    // row gets one star.
    const int stars = paid && row ? row->StarsFor(shown.score) : 1;
    if (show) {
        // The score counted up, the stars one by one, the coins flying into the balance as it counts up.
        show->Play(stars, shown.score, goldBefore, CurrencyMgr::Instance().Gold(), shown.gold);
    } else if (txtGold) {
        // Used when there is no show: the old balance is set first as the starting value, with the
        // animation skipped, and then the new one as the target.
        txtGold->skipAnim = true;
        txtGold->SetTarget(goldBefore);
        txtGold->SetTarget(CurrencyMgr::Instance().Gold());
    }
}

// Levels count from 1. With 10 levels, 3 gives 4, 10 gives 1, and a level below 1 also gives 1.
int32_t GameOverWindow::NextLevel(int32_t level) {
    return level >= LevelMgr::LevelCount() || level < 1 ? 1 : level + 1;
}

// The order matters: GameSuccess must report the level just won, so it comes before SetLevel. The
// scene's name comes from Level() read again, so it follows the value SetLevel has stored.
void GameOverWindow::OnBtnNextClick() {
    LevelMgr& levels = LevelMgr::Instance();
    SDKBundle::GameSuccess(std::to_string(levels.Level()));
    Send::SendMsg(SendType::InitTexture);
    levels.SetLevel(levels.Level() + 1);
    // A counter kept apart from the level; it stops at the largest value instead of overflowing.
    levels.SetLogLevel(engine::AddSaturated(levels.LogLevel(), 1));
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(levels.Level()), GameState::Main, false);
}

// Leaves the level and the log level unchanged, so the same scene is loaded afresh.
void GameOverWindow::OnBtnRestartClick() {
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(LevelMgr::Instance().Level()), GameState::Main,
                                       false);
}

}  // namespace scour
