#pragma once
// Finds, makes, opens and closes the windows by name (the class name of the window component), closes
// groups of windows and lends masks. A window is made from "ui/Win_" + name the first time it is
// asked for and kept for the run; nothing destroys it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/TypeName.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MaskItemView.h"

namespace scour {

class WindowMgr : public Singleton<WindowMgr> {
  public:
    // Every window ever asked for; an empty entry for a name whose window could not be made.
    std::map<std::string, engine::Ref<BaseWindow>> allList;
    // The open windows, in the order they were opened.
    std::vector<std::string> openList;
    // Every mask made so far, lent out in creation order.
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

    void Init() {}
    void Clear() {}

    template <class T>
    void OpenWindow() {
        OpenWindow(engine::TypeNameOf<T>());
    }
    void OpenWindow(const std::string& winName);
    template <class T>
    void CloseWindow() {
        CloseWindow(engine::TypeNameOf<T>());
    }
    void CloseWindow(const std::string& winName);
    void CloseGroupWindow(int group);

    // Made on the first request; null when the template or its window component is missing.
    BaseWindow* GetWindow(const std::string& name);
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow& window);
    // A free mask (a new one when all are lent), placed directly behind the window; null when the
    // mask template is missing.
    MaskItemView* GetMaskView(engine::Transform& winTR);

    bool IsOpen(const std::string& winName) const;

  private:
    friend class Singleton<WindowMgr>;
    WindowMgr() = default;
};

}  // namespace scour
