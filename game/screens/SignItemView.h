#pragma once
// One day of the sign-in list: "txtDay" ("Day 3"), "txtReward", and one of the claim button
// "btnCanGet" (claimable), the lock "btnLock" (not yet) and the claimed mark "imgGet".
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scour {

class SignInfo;

class SignItemView {
  public:
    explicit SignItemView(engine::GameObject& _signGo);
    ~SignItemView();
    SignItemView(const SignItemView&) = delete;
    SignItemView& operator=(const SignItemView&) = delete;

    void SetData(const SignInfo& _signInfo);
    void ClearData();
    void Refresh();
    void OnGetClick();
    void OnLockClick() {}

    // The day shown, looked up in the sign-in by its number.
    SignInfo* signInfo() const;

    engine::Ref<engine::GameObject> signGo;
    engine::Ref<engine::Image> imgGet;
    engine::Ref<engine::Button> btnCanGet;
    engine::Ref<engine::Button> btnLock;
    engine::Ref<engine::Text> txtDay;
    engine::Ref<engine::Text> txtReward;

  private:
    std::optional<int32_t> day;
    engine::ListenerId getId = 0;
    engine::ListenerId lockId = 0;
};

}  // namespace scour
