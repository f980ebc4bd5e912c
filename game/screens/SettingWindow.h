#pragma once
// The settings: three switches, music ("Root/btnMusic"), sound ("Root/btnSound") and vibration
// ("Root/btnVibrate"), each a button whose label ("Label") says whether it is on and whose fill shows it
// too (green on, grey off). A press flips SettingsMgr's switch; the music and sound switches silence or
// bring back SoundMgr's music or effect channel at once.
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  public:
    engine::Ref<engine::Button> btnMusic;
    engine::Ref<engine::Button> btnVibrate;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Text> txtSound;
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
    void OnBtnSoundClick();
    // Writes the switches' states into the labels and the buttons' fills.
    void Refresh();

    static inline const engine::Color ON_COLOUR{0.2f, 0.62f, 0.34f, 1.0f};
    static inline const engine::Color OFF_COLOUR{0.3f, 0.32f, 0.36f, 1.0f};
    static inline const engine::Color ON_LABEL_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const engine::Color OFF_LABEL_COLOUR{0.7f, 0.72f, 0.76f, 1.0f};
};

}  // namespace scour
