/*
 * Connects the level HUD's buttons and the bin to the message bus. InitCtrl fills the control
 * references from the window's tree, InitMsg hooks the buttons and bus messages to them, and
 * OnPreOpen announces the canvas, starts the run and dresses the sponge button. The direction
 * buttons share `state`, which decides whether a click narrows the choice of views or restores the
 * normal set, and their clicks go out as ChangeCa. Messages coming in hide buttons, put thrown
 * pictures on the bin or ask for its screen position. References may be empty, so the code tests
 * them before use.
 */
#include "game/screens/BattleWindow.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/InstantiateMgr.h"
#include "game/level/LevelMgr.h"
#include "game/screens/PauseWindow.h"
#include "game/ui/Util.h"
#include "game/ui/WindowMgr.h"

namespace scour {

namespace {
// Takes the window's object by reference and hands on its address, so the lookups below need just
// a type and a path. The result goes into a Ref or is tested for null where it is used.
template <class T>
T* Child(engine::GameObject& go, const char* path) {
    return Util::GetChildControl<T>(&go, path);
}
}  // namespace

// The paths are node names of the window's template and must change together with it. InitMsg
// skips a button that was not found, so a wrong path shows up as a button that does nothing.
void BattleWindow::InitCtrl() {
    engine::GameObject& go = GetGameObject();
    txtTitle = Child<engine::Text>(go, "Root/Text");
    btnProp1 = Child<engine::Button>(go, "Root/Daoju_1");
    btnProp2 = Child<engine::Button>(go, "Root/Daoju_2");
    btnProp3 = Child<engine::Button>(go, "Root/Daoju_3");
    btnProp4 = Child<engine::Button>(go, "Root/Daoju_4");
    // The field's number and the node's number differ here: the fifth button is the node numbered
    // 6.
    btnProp5 = Child<engine::Button>(go, "Root/Daoju_6");
    btnLeft = Child<engine::Button>(go, "Root/Zuo");
    btnRight = Child<engine::Button>(go, "Root/You");
    btnDown = Child<engine::Button>(go, "Root/Xia");
    imgRubbish = Child<engine::Image>(go, "Root/lajitongdonghau/Rubbish");
    btnUp = Child<engine::Button>(go, "Root/Up");
    sprite = Child<engine::Image>(go, "Root/lajitongdonghau/Image");
    rubbish = Child<engine::Animator>(go, "Root/lajitongdonghau");
    sprite1 = Child<engine::Image>(go, "Root/lajitongdonghau/Image1");
    btnPause = Child<engine::Button>(go, "Root/btnPause");
}

// The canvas goes out before GameStart, so its listeners have it when the run begins.
// ShowSpongeLook comes last and reads the look as it stands after the start.
void BattleWindow::OnPreOpen() {
    state = State::Normal;
    if (txtTitle) txtTitle->SetText("LEVEL " + std::to_string(LevelMgr::Instance().Level()));
    engine::Transform* parent = GetTransform().Parent();
    // Looks on the direct parent alone. Without a parent, or with one that has no Canvas, the
    // message still goes out and carries null.
    engine::Canvas* canvas = parent ? parent->GetGameObject().GetComponent<engine::Canvas>() : nullptr;
    Send::SendMsg(SendType::GetCanvas, {canvas});
    PlayerMgr::Instance().GameStart();
    ShowSpongeLook();
}

// The look is read afresh at each call. The icon takes the body's colour and the pattern's
// picture, while the pad is tinted separately through its own child image.
void BattleWindow::ShowSpongeLook() {
    const std::optional<SpongeLook>& look = PlayerMgr::Instance().GetSpongeLook();
    if (!look) return;  // the template's own colour
    Util::SetPicture(Child<engine::Image>(GetGameObject(), "Root/Daoju_2/Icon"), look->soft,
                     SpongeIconPath(look->pattern));
    if (auto* pad = Child<engine::Image>(GetGameObject(), "Root/Daoju_2/Icon/Pad")) pad->SetColor(look->scourer);
}

// Keeps what follows the last slash. A pattern without a slash is used whole, since the cut then
// starts at 0: "Dots" gives "textures/UI/Icon_sponge_Dots".
std::string BattleWindow::SpongeIconPath(const std::string& pattern) {
    if (pattern.empty()) return "textures/UI/Icon_sponge";
    const size_t slash = pattern.rfind('/');
    return "textures/UI/Icon_sponge_" + pattern.substr(slash == std::string::npos ? 0 : slash + 1);
}

// Hooks ten buttons and six bus messages to this window. Whatever is added here for a button needs
// its counterpart in ClearMsg, or the button keeps calling the window after the window has stopped
// listening.
void BattleWindow::InitMsg() {
    // The method is a template argument that cannot be deduced from the call, which is why the
    // calls below spell out operator(). A button missing from the template is skipped.
    auto listen = [this]<auto Method>(const engine::Ref<engine::Button>& b) {
        if (b) b->onClick.AddListener<Method>(this);
    };
    listen.operator()<&BattleWindow::OnBtnPropClick1>(btnProp1);
    listen.operator()<&BattleWindow::OnBtnPropClick2>(btnProp2);
    listen.operator()<&BattleWindow::OnBtnPropClick3>(btnProp3);
    listen.operator()<&BattleWindow::OnBtnPropClick4>(btnProp4);
    listen.operator()<&BattleWindow::OnBtnPropClick5>(btnProp5);
    listen.operator()<&BattleWindow::OnBtnUpClick>(btnUp);
    listen.operator()<&BattleWindow::OnBtnDownClick>(btnDown);
    listen.operator()<&BattleWindow::OnBtnLeftClick>(btnLeft);
    listen.operator()<&BattleWindow::OnBtnRightClick>(btnRight);
    listen.operator()<&BattleWindow::OnBtnPauseClick>(btnPause);
    // The registrations are kept in `msgs`, which holds them until ClearMsg empties it. Dropping
    // the returned value here would leave nothing to keep this subscription.
    msgs.push_back(Send::Register(SendType::GetTool, BroadcastCallBack::Of<&BattleWindow::GetTool>(this)));
    msgs.push_back(
        Send::Register(SendType::PutDownTool, BroadcastCallBack::Of<&BattleWindow::PutDownTool>(this)));
    msgs.push_back(
        Send::Register(SendType::ChangeImage, BroadcastCallBack::Of<&BattleWindow::ChangeImage>(this)));
    msgs.push_back(Send::Register(SendType::HideDir, BroadcastCallBack::Of<&BattleWindow::HideDir>(this)));
    msgs.push_back(
        Send::Register(SendType::ChangeTwoImage, BroadcastCallBack::Of<&BattleWindow::ChangeTwoImage>(this)));
    msgs.push_back(
        Send::Register(SendType::SetImgPos, BroadcastCallBack::Of<&BattleWindow::SetImgPos>(this)));
}

// Mirrors InitMsg: RemoveListener must name the same method and object that AddListener was given,
// so the two lists have to stay in step.
void BattleWindow::ClearMsg() {
    auto unlisten = [this]<auto Method>(const engine::Ref<engine::Button>& b) {
        if (b) b->onClick.RemoveListener<Method>(this);
    };
    unlisten.operator()<&BattleWindow::OnBtnPropClick1>(btnProp1);
    unlisten.operator()<&BattleWindow::OnBtnPropClick2>(btnProp2);
    unlisten.operator()<&BattleWindow::OnBtnPropClick3>(btnProp3);
    unlisten.operator()<&BattleWindow::OnBtnPropClick4>(btnProp4);
    unlisten.operator()<&BattleWindow::OnBtnPropClick5>(btnProp5);
    unlisten.operator()<&BattleWindow::OnBtnUpClick>(btnUp);
    unlisten.operator()<&BattleWindow::OnBtnDownClick>(btnDown);
    unlisten.operator()<&BattleWindow::OnBtnLeftClick>(btnLeft);
    unlisten.operator()<&BattleWindow::OnBtnRightClick>(btnRight);
    unlisten.operator()<&BattleWindow::OnBtnPauseClick>(btnPause);
    msgs.clear();  // in the order they were registered
}

void BattleWindow::OnBtnPauseClick() {
    WindowMgr::Instance().OpenWindow<PauseWindow>();
}

// Reacts to losing the focus, not to getting it back, and just while this window is open.
void BattleWindow::OnApplicationPause(bool pause) {
    if (!pause || !hasOpen) return;
    // The check by name avoids opening a second PauseWindow when the player has already paused and
    // then leaves the game.
    if (!WindowMgr::Instance().IsOpen("PauseWindow")) WindowMgr::Instance().OpenWindow<PauseWindow>();
}

void BattleWindow::SetShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (b) b->GetGameObject().SetActive(shown);
}

// Flips the button's own flag, not its visibility in the hierarchy, so the result does not depend
// on whether the window itself is active.
void BattleWindow::Toggle(const engine::Ref<engine::Button>& b) {
    if (b) b->GetGameObject().SetActive(!b->GetGameObject().ActiveSelf());
}

// Sets all four flags outright instead of toggling them, so it restores the normal set from any
// mix the toggles or HideDir left behind.
void BattleWindow::ShowNormal() {
    SetShown(btnUp, true);
    SetShown(btnDown, true);
    SetShown(btnLeft, true);
    SetShown(btnRight, false);
    state = State::Normal;
}

// Starting from the normal set, Up and Zuo vanish and Xia alone remains. A click on Xia then finds
// the state not Normal, so OnBtnDownClick restores the set, yet it still sends "Down". ChangeCa
// therefore carries the button clicked, not the state reached.
void BattleWindow::OnBtnUpClick() {
    if (state == State::Normal) {
        SetShown(btnDown, true);
        Toggle(btnUp);
        Toggle(btnLeft);
        SetShown(btnRight, false);
        state = State::Up;
    } else {
        ShowNormal();
    }
    Send::SendMsg(SendType::ChangeCa, {"Up"});
}

// The mirror of OnBtnUpClick: from the normal set Up alone remains, and clicking it leads back to
// Normal while sending "Up".
void BattleWindow::OnBtnDownClick() {
    if (state == State::Normal) {
        SetShown(btnUp, true);
        Toggle(btnDown);
        Toggle(btnLeft);
        SetShown(btnRight, false);
        state = State::Down;
    } else {
        ShowNormal();
    }
    Send::SendMsg(SendType::ChangeCa, {"Down"});
}

// From the normal set the three visible buttons are toggled off and You takes their place as the
// way back.
void BattleWindow::OnBtnLeftClick() {
    if (state == State::Normal) {
        Toggle(btnUp);
        Toggle(btnDown);
        Toggle(btnLeft);
        SetShown(btnRight, true);
        state = State::Left;
    } else {
        ShowNormal();
    }
    Send::SendMsg(SendType::ChangeCa, {"Left"});
}

// The one direction click that does not look at `state`, because You leads back to the normal set
// from anywhere.
void BattleWindow::OnBtnRightClick() {
    ShowNormal();
    Send::SendMsg(SendType::ChangeCa, {"Normal"});
}

void BattleWindow::GetTool(const Payload&) {
    for (auto* b : {&btnProp1, &btnProp2, &btnProp3, &btnProp4, &btnProp5}) SetShown(*b, false);
}

// Leaves `state` as it is, so a later direction click continues from the state before the hiding.
void BattleWindow::HideDir(const Payload&) {
    for (auto* b : {&btnUp, &btnDown, &btnLeft, &btnRight}) SetShown(*b, false);
}

// The template object is wanted for its sprite alone. When the object, its sprite renderer or the
// target is missing, the target keeps the picture from the throw before.
void BattleWindow::ShowThrown(const std::string& name, engine::Image* target) {
    engine::GameObject* go = InstantiateMgr::Instance().GetObject("Image", name);
    if (!go) return;  // the loader has named the missing picture; the bin still plays
    // Hidden before the checks below, so that an early return does not leave the object standing
    // in the scene.
    go->SetActive(false);
    // A picture without a sprite renderer is skipped; the bin still plays.
    auto* picture = go->GetComponent<engine::SpriteRenderer>();
    if (!picture || !target) return;
    target->SetSprite(picture->GetSprite());
}

void BattleWindow::PlayBin(const char* animState) {
    if (engine::Animator* bin = rubbish.Get()) bin->Play(animState);
}

// The picture is set before the animation starts, so the bin does not begin its throw with the
// previous one.
void BattleWindow::ChangeImage(const Payload& objs) {
    ShowThrown(Arg(objs, 0).AsString(), sprite.Get());
    PlayBin("Throw");
}

// Argument 0 goes to "Image" and argument 1 to "Image1". The state must be "Two", because BinLook
// shows the second picture in that state alone.
void BattleWindow::ChangeTwoImage(const Payload& objs) {
    ShowThrown(Arg(objs, 0).AsString(), sprite.Get());
    ShowThrown(Arg(objs, 1).AsString(), sprite1.Get());
    PlayBin("Two");
}

// Answers a request: SetImgPos asks and GetImgPos replies with the position. If the icon or its
// rectangle is missing, the reply still goes out, with (0, 0).
void BattleWindow::SetImgPos(const Payload&) {
    // The canvases are laid out as overlays until the renderer draws through "UICamera", so the bin
    // icon's pixel position is the centre of its screen rectangle.
    engine::Vec2 pos{0.0f};
    if (imgRubbish)
        if (engine::RectTransform* rt = imgRubbish->GetRectTransform()) pos = rt->ScreenRect().Center();
    Send::SendMsg(SendType::GetImgPos, {pos});
}

}  // namespace scour
