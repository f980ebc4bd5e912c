#pragma once
// The title shown over a freshly loaded level: announces the level start, and the start button
// ("Root/btnStart") begins the level run. "Root/btnShop", "Root/btnSign" and "Root/btnSetting" open
// the shop, the daily sign-in and the settings.
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class MainWindow : public BaseWindowWrapper<MainWindow> {
  public:
    engine::Ref<engine::Button> btnStart;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnSign;
    engine::Ref<engine::Button> btnSetting;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnStartClick();
    void OnBtnShopClick();
    void OnBtnSignClick();
    void OnBtnSettingClick();
};

}  // namespace scour
