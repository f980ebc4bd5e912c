#pragma once
// The result: the win panel's next button ("Root/win/btnNext") goes on to the next level, the lose
// panel's restart button ("Root/lose/btnRestart") loads the level again. OnGameOver [won] picks the
// panel.
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/bus/MsgRegistration.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
  public:
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Transform> win;
    engine::Ref<engine::Transform> lose;

    void InitCtrl() override;
    void OnPreOpen() override {}
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    // [0] bool: true when the level was won.
    void OnGameOver(const Payload& objs);
    void OnBtnNextClick();
    void OnBtnRestartClick();

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
