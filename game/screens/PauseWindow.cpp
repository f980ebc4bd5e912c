/*
 * Holds the game's time at 0 while the window is open and puts the old speed back on closing. The
 * flag stopped marks that the time scale is held here, and scaleBefore counts only while it is
 * set. The buttons lead back to the game, to the settings, or through a close into a new load of
 * the level.
 */
#include "game/screens/PauseWindow.h"

#include "engine/time/Time.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/level/LevelMgr.h"
#include "game/screens/SettingWindow.h"
#include "game/ui/Util.h"
#include "game/ui/WindowMgr.h"

namespace scour {

void PauseWindow::InitCtrl() {
    btnResume = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnResume");
    btnSetting = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnSetting");
    btnRestart = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnRestart");
}

void PauseWindow::OnPreOpen() {
    // Opened again while it closes: the time is still ours, and the speed to give back is the first.
    if (!stopped) scaleBefore = engine::Time::TimeScale();
    stopped = true;
    engine::Time::SetTimeScale(0.0f);
}

void PauseWindow::OnPreClose() {
    // Without the flag, a close with no open before it would force scaleBefore on a time scale
    // this window had not touched. At a speed of 0.5, opening stores 0.5, opening again keeps it,
    // and this gives 0.5 back.
    if (stopped) engine::Time::SetTimeScale(scaleBefore);
    stopped = false;
}

void PauseWindow::InitMsg() {
    if (btnResume) btnResume->onClick.AddListener<&PauseWindow::OnBtnResumeClick>(this);
    if (btnSetting) btnSetting->onClick.AddListener<&PauseWindow::OnBtnSettingClick>(this);
    if (btnRestart) btnRestart->onClick.AddListener<&PauseWindow::OnBtnRestartClick>(this);
}

void PauseWindow::ClearMsg() {
    if (btnResume) btnResume->onClick.RemoveListener<&PauseWindow::OnBtnResumeClick>(this);
    if (btnSetting) btnSetting->onClick.RemoveListener<&PauseWindow::OnBtnSettingClick>(this);
    if (btnRestart) btnRestart->onClick.RemoveListener<&PauseWindow::OnBtnRestartClick>(this);
}

void PauseWindow::OnBtnResumeClick() {
    WindowMgr::Instance().CloseWindow<PauseWindow>();
}

void PauseWindow::OnBtnSettingClick() {
    // This window is not closed here, so the time stays stopped under the settings.
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

void PauseWindow::OnBtnRestartClick() {
    // The time runs again before the load (the switch to Loading closes the settings over it).
    WindowMgr::Instance().CloseWindow<PauseWindow>();
    LoadSceneMgr::Instance().LoadScene(LevelMgr::SceneName(LevelMgr::Instance().Level()), GameState::Main,
                                       false);
}

}  // namespace scour
