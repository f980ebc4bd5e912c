#pragma once
// The daily sign-in: one entry per table day, cloned from the hidden template "panelDay/dayPrefab"
// under "panelDay" and reused by index, laid out in rows of four; "btnClose" closes the window. The
// list is drawn again on opening (after the sign-in has looked at the date again, so a window opened
// after midnight offers the new day) and whenever the number of days signed changes.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/bus/MsgRegistration.h"
#include "game/screens/SignItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class SignWindow : public BaseWindowWrapper<SignWindow> {
  public:
    static constexpr int COLUMNS = 4;

    std::vector<std::unique_ptr<SignItemView>> signProxyList;
    engine::Ref<engine::GameObject> dayPrefab;
    engine::Ref<engine::Transform> transListParent;
    engine::Ref<engine::Button> btnClose;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshList();
    void OnSignDayChange(const Payload& objs);
    void OnCloseClick();

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
