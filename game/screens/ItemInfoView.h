#pragma once
// The detail panel of a shop item: its unlock text ("Message/info"), its progress
// ("Message/process"), what the player still lacks ("Message/missing", optional), an OK button
// ("Button/btnOK") that hides the panel and an unlock button ("Button/btnUnlock", shown only for a
// locked item) that hides it once the item is unlocked. While the condition does not hold, the unlock
// button is greyed and takes no clicks.
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Text.h"
#include "game/bus/MsgRegistration.h"
#include "game/bus/Value.h"

namespace scour {

class ShopItemInfo;

class ItemInfoView {
  public:
    explicit ItemInfoView(engine::GameObject& _go);
    ~ItemInfoView();
    ItemInfoView(const ItemInfoView&) = delete;
    ItemInfoView& operator=(const ItemInfoView&) = delete;

    void OpenInfo(const ShopItemInfo& _itemInfo);
    // While open, a change of the gold draws the panel again (the button may turn ready).
    void OnGoldChange(const Payload& objs);
    void OnUnLockClick();
    void OnCloseClick();

    // The item shown, looked up in the shop by its id.
    ShopItemInfo* itemInfo() const;

    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnUnLock;
    engine::Ref<engine::Text> txtMissing;

    // The unlock button's fill and label: ready, and greyed while the condition does not hold.
    static inline const engine::Color UNLOCK_READY_COLOUR{0.26f, 0.62f, 0.36f, 1.0f};
    static inline const engine::Color UNLOCK_GREYED_COLOUR{0.3f, 0.32f, 0.36f, 1.0f};
    static inline const engine::Color LABEL_READY_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const engine::Color LABEL_GREYED_COLOUR{0.62f, 0.64f, 0.68f, 1.0f};

  private:
    void Show(const ShopItemInfo& item);
    std::optional<int32_t> itemId;
    std::optional<MsgRegistration> goldListener;
    engine::ListenerId closeId = 0;
    engine::ListenerId unlockId = 0;
};

}  // namespace scour
