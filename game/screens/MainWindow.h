#pragma once
// The title shown over a freshly loaded level: announces the level start, and the start button
// ("Root/btnStart") begins the level run. "Root/btnShop", "Root/btnSign" and "Root/btnSetting" open
// the shop, the daily sign-in and the settings. "Root/Gold/txtGold" shows the gold, and the sign-in
// button's "imgMark" shows while a day's reward waits to be claimed; both follow the bus.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bus/MsgRegistration.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class MainWindow : public BaseWindowWrapper<MainWindow> {
  public:
    engine::Ref<engine::Button> btnStart;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnSign;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Text> txtGold;
    engine::Ref<engine::GameObject> imgSignMark;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnStartClick();
    void OnBtnShopClick();
    void OnBtnSignClick();
    void OnBtnSettingClick();
    // The gold counter and the sign-in mark, from the meta layer as it is now.
    void RefreshMeta();
    void OnMetaChange(const Payload&) { RefreshMeta(); }

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
