#pragma once
// The title shown over a freshly loaded level: announces the level start, and the start button
// ("Root/btnStart") begins the level run. "Root/btnShop", "Root/btnSign" and "Root/btnSetting" open
// the shop, the daily sign-in and the settings. "Root/Gold/txtGold" shows the gold, and the sign-in
// button's "imgMark" shows while a day's reward waits to be claimed; "Root/Grade/txtGrade" shows the
// player's grade ("GRADE 2") and "Root/Grade/Bar/Fill" the share of the next grade's experience
// collected (its width, from the left of the bar). All of them follow the bus.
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
    engine::Ref<engine::Text> txtGrade;
    engine::Ref<engine::Transform> expFill;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnStartClick();
    void OnBtnShopClick();
    void OnBtnSignClick();
    void OnBtnSettingClick();
    // The gold counter, the grade with its experience and the sign-in mark, from the meta layer as it
    // is now.
    void RefreshMeta();
    void OnMetaChange(const Payload&) { RefreshMeta(); }

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
