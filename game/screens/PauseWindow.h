#pragma once
// The pause: opened by the HUD's pause button ("Root/btnPause") or when the game loses the focus. The
// game's time stands still while it is open (the window itself animates on unscaled time) and runs on
// at the speed it had when it closes. "Root/btnResume" closes it, "Root/btnSetting" opens the settings
// over it, "Root/btnRestart" loads the level again from its title window.
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class PauseWindow : public BaseWindowWrapper<PauseWindow> {
  public:
    engine::Ref<engine::Button> btnResume;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnRestart;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;
    void OnClose() override { BaseWindow::OnClose(); }

    void OnBtnResumeClick();
    void OnBtnSettingClick();
    void OnBtnRestartClick();

  private:
    float scaleBefore = 1.0f;
    bool stopped = false;  // the time scale is ours to give back
};

}  // namespace scour
