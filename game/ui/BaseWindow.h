#pragma once
// The shared life of every window: made once from its template (close catcher, controls, canvas
// group), opened with an animation and an optional mask, closed with an animation.
//
//   created --DoOpen--> opening --open tween ends (OnOpen)--> open --DoClose--> closing --OnClose--> closed
//
// A window reacts to messages and clicks exactly while it is open (hasOpen): concrete windows add
// their listeners and handlers in InitMsg and remove them in ClearMsg. WindowMgr opens and closes
// windows; a window never opens itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/WindowInfo.h"

namespace scour {

class MaskItemView;

class BaseWindow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> emptyClose;  // the close catcher "EmptyClose", when closeOnEmpty
    MaskItemView* mask = nullptr;                // borrowed while open; owned by WindowMgr's pool
    bool hasOpen = false;
    engine::TweenHandle tweener;  // the open or close tween that carries the completion callback
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // The window's name: the simple class name of its component ("MainWindow").
    virtual std::string WinName() const = 0;

    // The WindowInfo on the window's object; when the template carries none, one with the defaults is
    // added after an error line.
    const WindowInfo& windowInfo();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    // Hooks for the concrete windows.
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    virtual void OnClose();  // overrides call this
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    virtual void CloseWindow();

    void Awake() override { Create(); }

  protected:
    // The creation steps, once: AddClose, InitCtrl, the canvas group. Also run by DoOpen for a window
    // whose template root was inactive (its Awake waits for its first activation).
    void Create();

  private:
    // Stops this window's own tweens (also the alpha tween of ScaleAndAlpha, which tweener does not
    // hold) without their callbacks.
    void KillTweens();
    void StartAnim(OpenAnimType type, bool opening);

    engine::Ref<WindowInfo> m_windowInfo;
    bool created = false;
};

}  // namespace scour
