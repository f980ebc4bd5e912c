#pragma once
// The settings: two switches, music ("Root/btnMusic") and vibration ("Root/btnVibrate"), each a
// button whose label ("Label") says whether it is on. A press flips SettingsMgr's switch; the music
// switch silences or brings back SoundMgr's music channel at once.
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  public:
    engine::Ref<engine::Button> btnMusic;
    engine::Ref<engine::Button> btnVibrate;
    engine::Ref<engine::Text> txtMusic;
    engine::Ref<engine::Text> txtVibrate;

    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override { BaseWindow::OnClose(); }

    void OnBtnMusicClick();
    void OnBtnVibrateClick();
    // Writes the switches' states into the labels.
    void Refresh();
};

}  // namespace scour
