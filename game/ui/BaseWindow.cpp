/*
 * Carries a window from its one-time creation through opening and closing, guarded by the flags
 * created and hasOpen. Both directions use StartAnim, and the state of tweener afterwards decides
 * how the step ends: a tween calls OnOpen or OnClose when it completes, and without one the hook
 * is called directly. Earlier tweens are killed before a new animation starts, so the callback of
 * an interrupted close cannot shut a window that was opened again.
 */
#include "game/ui/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/resources/LocalAssetMgr.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowMgr.h"

namespace scour {

const WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = GetComponent<WindowInfo>();
        if (!m_windowInfo) {
            // Said once: the window goes on with the defaults.
            engine::Log::Error(GetGameObject().Name() + ": the window has no WindowInfo; using the defaults");
            m_windowInfo = GetGameObject().AddComponent<WindowInfo>();
        }
    }
    return *m_windowInfo.Get();
}

void BaseWindow::Create() {
    if (created) return;
    // Set before the steps run, so a nested call cannot repeat them; both Awake and DoOpen come
    // here.
    created = true;
    AddClose();
    // The base class fills canvasGroup only after this hook, so controls set up here should not
    // rely on it.
    InitCtrl();
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    canvasGroup = group ? group : GetGameObject().AddComponent<engine::CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose) return;
    engine::GameObject* templ = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!templ) return;  // the loader has logged it
    engine::GameObject* go = engine::Instantiate(*templ);
    emptyClose = go;
    go->SetLayer(GetGameObject().Layer());
    go->SetName("EmptyClose");
    go->GetTransform().SetParent(&GetTransform(), false);
    go->GetTransform().SetAsFirstSibling();  // beneath every other child of the window
    engine::Button* button = go->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ui/Prefab/WindowClose: the root object has no Button; " + WinName() +
                           " cannot be closed by a click beside it");
        return;
    }
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener<&BaseWindow::CloseWindow>(this);
}

void BaseWindow::DoOpen() {
    Create();
    // Stops a second opening from running InitMsg again and adding the same listeners twice.
    if (hasOpen) return;
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetGameObject().SetActive(true);
    PlayOpenAnim();
    // When the opening has no tween, OnOpen has already run by now, so that hook must not count on
    // a newly placed mask.
    AddMask();
}

// Undoes what a close animation leaves behind. A finished Scale close ends at scale 0 and an Alpha
// close at alpha 0, so a window that then opens with type None would stay invisible without this.
void BaseWindow::ResetWindow() {
    GetTransform().SetLocalPosition(windowInfo().openPos);
    GetTransform().SetLocalScale(engine::Vec3(1.0f));
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

void BaseWindow::KillTweens() {
    tweener.Kill();
    // Emptied so that the check after StartAnim sees a tween only if that call made one.
    tweener = {};
    engine::Tween::Kill(GetTransform());
    if (canvasGroup) engine::Tween::Kill(*canvasGroup.Get());
}

void BaseWindow::StartAnim(OpenAnimType type, bool opening) {
    const WindowInfo& info = windowInfo();
    const float t = info.animTime;
    engine::Transform& tr = GetTransform();
    engine::CanvasGroup* group = canvasGroup.Get();
    switch (type) {
        case OpenAnimType::None:
            break;
        case OpenAnimType::Position:
            // Position starts from a fixed end in both directions, so closing a half-opened window
            // first jumps to openPos. Scale and alpha closes carry on from their current values.
            tr.SetLocalPosition(opening ? info.defaultPos : info.openPos);
            tweener = engine::Tween::LocalMove(tr, opening ? info.openPos : info.defaultPos, t);
            break;
        case OpenAnimType::Scale:
            if (opening) tr.SetLocalScale(engine::Vec3(0.0f));
            tweener = engine::Tween::Scale(tr, opening ? 1.0f : 0.0f, t);
            break;
        case OpenAnimType::Alpha:
            // No group means no tween, and the caller then runs the completion hook at once.
            if (!group) break;
            if (opening) group->SetAlpha(0.0f);
            tweener = engine::Tween::Fade(*group, opening ? 1.0f : 0.0f, t);
            break;
        case OpenAnimType::ScaleAndAlpha:
            if (opening) {
                if (group) group->SetAlpha(0.0f);
                tr.SetLocalScale(engine::Vec3(0.0f));
            }
            tweener = engine::Tween::Scale(tr, opening ? 1.0f : 0.0f, t);
            // Ends with the scale tween (same duration); the callback rides on that one.
            if (group) engine::Tween::Fade(*group, opening ? 1.0f : 0.0f, t);
            break;
        case OpenAnimType::Custom:
            engine::Log::Error("未实现");
            break;
    }
}

void BaseWindow::PlayOpenAnim() {
    KillTweens();
    StartAnim(windowInfo().openAnimType, true);
    if (tweener) {
        tweener.OnComplete([this] {
            OnOpen();
            tweener = {};
        });
    } else {
        OnOpen();
    }
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask) return;
    // Re-opened during its close animation, the window still holds the mask of the last opening:
    // place that one again rather than borrowing a second that nobody would give back.
    if (mask) {
        mask->SetData(GetTransform());
        return;
    }
    mask = WindowMgr::Instance().GetMaskView(GetTransform());
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the hooks, so a nested DoClose returns at once, and a DoOpen during the close
    // animation is let through.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // An opening tween still running would otherwise complete later and call OnOpen on a
        // closed window.
        KillTweens();
        OnClose();
    }
}

void BaseWindow::PlayCloseAnim() {
    KillTweens();
    StartAnim(windowInfo().closeAnimType, false);
    if (tweener) {
        tweener.OnComplete([this] {
            OnClose();
            tweener = {};
        });
    } else {
        OnClose();
    }
}

// Reached from the close tween's callback or directly when there is no tween, so the object stays
// active until the animation has ended.
void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        // Forgotten once given back; otherwise the next AddMask would place this mask again
        // instead of asking WindowMgr for one.
        mask = nullptr;
    }
    GetGameObject().SetActive(false);
}

void BaseWindow::CloseWindow() {
    // Goes through WindowMgr by name rather than calling DoClose here, as opening and closing
    // windows is the manager's job.
    WindowMgr::Instance().CloseWindow(WinName());
}

}  // namespace scour
