#pragma once
// One entry of the shop list: the entry's object, the item it shows and the button on the entry's own
// object. A click on an unlocked item makes it the item in use. The entry writes the item's unlock
// text into its optional "txtDesc" and its state into its optional "txtState".
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Text.h"

namespace scour {

class ShopItemInfo;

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

    engine::Ref<engine::GameObject> itemGo;
    engine::Ref<engine::Button> btnClick;

  private:
    std::optional<int32_t> itemId;
    engine::ListenerId clickId = 0;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtState;
};

}  // namespace scour
