/*
 * Opens and closes windows by name and hands out masks. Both OpenWindow and CloseWindow go through
 * GetWindow, which makes the window on first use, hangs it under its layer's canvas and caches it
 * in allList; openList then holds the names of the open ones. The window's own hasOpen flag, read
 * here but not set here, decides whether a request does anything, and DoOpen and DoClose carry out
 * the change.
 */
#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/resources/LocalAssetMgr.h"
#include "game/ui/UIRootTwoD.h"

namespace scour {

void WindowMgr::OpenWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (window->hasOpen) return;
    const int group = window->windowInfo().group;
    // The group is closed before this name enters openList; the other way round, CloseGroupWindow
    // would find the new window in its own group and close it as well.
    if (group != 0) CloseGroupWindow(group);
    openList.push_back(winName);
    window->GetTransform().SetAsLastSibling();  // above the other windows of its layer
    if (engine::Trace::Enabled()) engine::Trace::Write("window", {{"name", winName}, {"action", "open"}});
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    if (auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end())
        openList.erase(it);
    if (engine::Trace::Enabled()) engine::Trace::Write("window", {{"name", winName}, {"action", "close"}});
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    const std::vector<std::string> names = openList;  // closing takes names out of openList
    for (const std::string& name : names) {
        auto it = allList.find(name);
        if (it == allList.end()) continue;
        BaseWindow* window = it->second.Get();
        // Group 0 passed in matches the open windows that have no group; OpenWindow skips the call
        // for 0, so opening an ungrouped window closes nothing.
        if (window && window->windowInfo().group == group) window->CloseWindow();
    }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    if (auto it = allList.find(name); it != allList.end()) return it->second.Get();
    BaseWindow* window = InstantiateWin(name);
    // A null result is stored too, so a name that failed once returns null from then on without
    // another load.
    allList[name] = window;
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    engine::GameObject* templ = LocalAssetMgr::Instance().Load_UI(winName);
    if (!templ) {
        engine::Log::Error("无法获得窗口" + winName + "资源！");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*templ);
    go->SetName("Win_" + winName);
    go->SetActive(false);
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root) {
        engine::Log::Error("no UI root in the scene: " + window.WinName() + " stays at the top level");
        return;
    }
    root->SortWindow(window.GetTransform(), window.windowInfo().windowType);
}

MaskItemView* WindowMgr::GetMaskView(engine::Transform& winTR) {
    MaskItemView* view = nullptr;
    for (const auto& m : maskItemViewList) {
        // A mask whose object went with a scene is never lent again.
        if (m->State() == UIMaskState::None && m->ItemGO()) {
            view = m.get();
            break;
        }
    }
    if (!view) {
        engine::GameObject* templ = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        if (!templ) return nullptr;  // the loader has logged it
        // Each view sits behind a unique_ptr, so pointers already handed out stay valid when the
        // vector grows and moves its elements.
        maskItemViewList.push_back(std::make_unique<MaskItemView>(engine::Instantiate(*templ)));
        view = maskItemViewList.back().get();
    }
    view->SetData(winTR);
    return view;
}

bool WindowMgr::IsOpen(const std::string& winName) const {
    // Looks in allList directly, because GetWindow would make the window merely to answer the
    // question.
    auto it = allList.find(winName);
    return it != allList.end() && it->second && it->second->hasOpen;
}

}  // namespace scour
