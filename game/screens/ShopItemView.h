#pragma once
// One entry of the shop list: the entry's object, the item it shows and the button on the entry's own
// object. A click on an unlocked item makes it the item in use. The entry shows the item's sponge look
// on its optional "imgSoft" (the body, with the pattern) and "imgScourer" (the pad), the look's name
// in "txtName", the unlock text of a locked item in "txtDesc" and the state in "txtState"; a locked
// entry is drawn dimmed and the one in use highlighted.
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Text.h"

namespace scour {

class ShopItemInfo;
class RefLook;

class ShopItemView {
  public:
    explicit ShopItemView(engine::GameObject& _itemGo);
    ~ShopItemView();
    ShopItemView(const ShopItemView&) = delete;
    ShopItemView& operator=(const ShopItemView&) = delete;

    void SetData(const ShopItemInfo& itemInfo);
    void ClearData();
    void Refresh() {}
    void OnClick();

    // The item shown, looked up in the shop by its id (the shop's list may have been made again).
    ShopItemInfo* shopItemInfo() const;

    // Paints a look on the "imgSoft", "imgScourer" and "txtName" below root (each optional); without a
    // look, a white body and no name. Alpha below 1 dims the picture.
    static void ShowLook(engine::GameObject& root, const RefLook* look, float alpha = 1.0f);

    // The entry's background: in use, unlocked, locked.
    static inline const engine::Color IN_USE_COLOUR{0.2f, 0.46f, 0.32f, 1.0f};
    static inline const engine::Color UNLOCKED_COLOUR{0.24f, 0.29f, 0.38f, 1.0f};
    static inline const engine::Color LOCKED_COLOUR{0.18f, 0.2f, 0.26f, 1.0f};

    engine::Ref<engine::GameObject> itemGo;
    engine::Ref<engine::Button> btnClick;

  private:
    std::optional<int32_t> itemId;
    engine::ListenerId clickId = 0;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtState;
};

}  // namespace scour
