#pragma once
// The title shown over a freshly loaded level: announces the level start, and the start button
// ("Root/btnStart") begins the level run. "Root/btnShop", "Root/btnSign" and "Root/btnSetting" open
// the shop, the daily sign-in and the settings. "Root/Gold/txtGold" shows the gold, and the sign-in
// button's "imgMark" shows while a day's reward waits to be claimed; "Root/Grade/txtGrade" shows the
// player's grade ("GRADE 2") and "Root/Grade/Bar/Fill" the share of the next grade's experience
// collected (its width, from the left of the bar). All of them follow the bus. "Root/Logo" (the word,
// painted by tools/logo.py) breathes slowly and "Root/LogoSponge" bobs, squashing a little at the
// bottom of each bob, while the title is shown; the title's jingle plays as it opens.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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
    engine::Ref<engine::RectTransform> logo;
    engine::Ref<engine::RectTransform> logoSponge;

    static constexpr float BOB_PERIOD = 1.8f;    // seconds, the sponge's bob
    static constexpr float BOB_HEIGHT = 12.0f;   // canvas units up and down
    static constexpr float BREATH_PERIOD = 3.2f;  // seconds, the logo's swell
    static constexpr float BREATH = 0.02f;        // of its size
    // The idle animation t seconds after the title opened.
    void Idle(float t);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void Update() override;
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
    float idleTime = 0.0f;
    engine::Vec2 spongeHome{0.0f};
};

}  // namespace scour
