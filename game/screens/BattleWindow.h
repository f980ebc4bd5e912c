#pragma once
// The in-level HUD: the level label, five tool buttons, four direction buttons that switch the view
// (ChangeCa), and the rubbish bin that shows what the shovel emptied into it. Opening it announces
// its canvas (GetCanvas) and starts the level run. The pause button ("Root/btnPause", top right)
// opens PauseWindow, and so does losing the focus while the level runs.
//
// Direction buttons (Up, Xia = down, Zuo = left, You = right; the template starts with Up, Xia and
// Zuo shown and You hidden). "toggle" flips the button's own active flag:
//
//   click  state Normal                                  state not Normal           sends
//   Up     show Xia; toggle Up, Zuo; hide You; -> Up      show Up Xia Zuo; hide You  "Up"
//   Xia    show Up; toggle Xia, Zuo; hide You; -> Down    show Up Xia Zuo; hide You  "Down"
//   Zuo    toggle Up, Xia, Zuo; show You; -> Left         show Up Xia Zuo; hide You  "Left"
//   You    show Up Xia Zuo; hide You; -> Normal           the same                   "Normal"
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bus/MsgRegistration.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
  public:
    enum class State { Normal = 0, Up = 1, Left = 2, Down = 3, Right = 4 };

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Button> btnProp1, btnProp2, btnProp3, btnProp4, btnProp5;
    engine::Ref<engine::Button> btnLeft, btnRight, btnDown;
    engine::Ref<engine::Image> imgRubbish;
    engine::Ref<engine::Button> btnUp;
    State state = State::Normal;
    engine::Ref<engine::Image> sprite;
    engine::Ref<engine::Animator> rubbish;  // the bin; its animation states are "Throw" and "Two"
    engine::Ref<engine::Image> sprite1;
    engine::Ref<engine::Button> btnPause;

    // The bin animation last asked for ("Throw" or "Two"; empty before the first), and how many times.

    void InitCtrl() override;
    void OnPreOpen() override;
    // The sponge's button in the look the sponge wears: its picture "Root/Daoju_2/Icon" the sponge's
    // icon with the look's pattern, in the body's colour, and the picture's child "Pad" in the pad's.
    void ShowSpongeLook();
    // The sponge icon printed with a pattern ("textures/Sponge/Dots" -> "textures/UI/Icon_sponge_Dots";
    // no pattern, the plain "textures/UI/Icon_sponge"). tools/icons.py draws one for every pattern.
    static std::string SpongeIconPath(const std::string& pattern);
    void OnOpen() override {}
    void OnPreClose() override {}
    void OnClose() override { BaseWindow::OnClose(); }
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnUpClick();
    void OnBtnDownClick();
    void OnBtnLeftClick();
    void OnBtnRightClick();
    void OnBtnPauseClick();
    void OnApplicationPause(bool pause) override;
    void OnBtnPropClick1() {}
    void OnBtnPropClick2() {}
    void OnBtnPropClick3() {}
    void OnBtnPropClick4() {}
    void OnBtnPropClick5() {}

    void GetTool(const Payload& objs);
    void PutDownTool(const Payload&) {}
    void ChangeImage(const Payload& objs);
    void ChangeTwoImage(const Payload& objs);
    void HideDir(const Payload& objs);
    void SetImgPos(const Payload& objs);

  private:
    void SetShown(const engine::Ref<engine::Button>& b, bool shown);
    void Toggle(const engine::Ref<engine::Button>& b);
    void ShowNormal();  // Up, Xia and Zuo shown, You hidden, state Normal
    // A picture of the folder "Image", made and hidden at once, onto the image; a missing template
    // leaves the image as it was.
    void ShowThrown(const std::string& name, engine::Image* target);
    void PlayBin(const char* animState);

    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
