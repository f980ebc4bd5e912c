#pragma once
// The title shown over a freshly loaded level: announces the level start, and the start button
// ("Root/btnStart") begins the level run.
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class MainWindow : public BaseWindowWrapper<MainWindow> {
  public:
    engine::Ref<engine::Button> btnStart;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnStartClick();
};

}  // namespace scour
