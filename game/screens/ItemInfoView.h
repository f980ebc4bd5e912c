#pragma once
// The detail panel of a shop item: its unlock text ("Message/info"), its progress
// ("Message/process"), an OK button ("Button/btnOK") that hides the panel and an unlock button
// ("Button/btnUnlock", shown only for a locked item) that hides it once the item is unlocked.
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Text.h"

namespace scour {

class ShopItemInfo;

class ItemInfoView {
  public:
    explicit ItemInfoView(engine::GameObject& _go);
    ~ItemInfoView();
    ItemInfoView(const ItemInfoView&) = delete;
    ItemInfoView& operator=(const ItemInfoView&) = delete;

    void OpenInfo(const ShopItemInfo& _itemInfo);
    void OnUnLockClick();
    void OnCloseClick();

    // The item shown, looked up in the shop by its id.
    ShopItemInfo* itemInfo() const;

    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnUnLock;

  private:
    std::optional<int32_t> itemId;
    engine::ListenerId closeId = 0;
    engine::ListenerId unlockId = 0;
};

}  // namespace scour
