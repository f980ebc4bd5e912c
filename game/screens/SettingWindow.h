#pragma once
// A window with no behaviour of its own yet; nothing opens it.
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
  public:
    void InitCtrl() override {}
    void OnOpen() override {}
    void InitMsg() override {}
    void ClearMsg() override {}
    void OnClose() override { BaseWindow::OnClose(); }
};

}  // namespace scour
