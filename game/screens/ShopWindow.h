#pragma once
// The shop: one entry per shop item, cloned from the hidden template "Panel/items/item" under
// "Panel/items" and reused by index, laid out in rows of three; "btnClose" closes the window. The list
// is drawn again on opening, when the item in use changes and when an item is unlocked. A click on a
// locked entry opens the detail panel "Panel/Info" (what unlocks the item, how far the player is, and
// the unlock button); a click on an unlocked one puts it in use. "Panel/Gold/txtGold" shows the gold the
// player has, from opening on and whenever it changes.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bus/MsgRegistration.h"
#include "game/screens/ItemInfoView.h"
#include "game/screens/ShopItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
  public:
    static constexpr int COLUMNS = 3;

    std::vector<std::unique_ptr<ShopItemView>> itemProxyList;
    engine::Ref<engine::GameObject> itemPrefab;
    engine::Ref<engine::Transform> transListParent;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtGold;  // null when the template has none
    // The detail panel; null when the template has no "Panel/Info".
    std::unique_ptr<ItemInfoView> infoView;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshList();
    void OnUseItemChange(const Payload& objs);
    void OnUnLockItem(const Payload& objs);
    void OnGoldChange(const Payload& objs);
    void ShowGold();
    void OnCloseClick();
    // A click on entry `index`: a locked item opens the detail panel.
    void OnEntryClick(size_t index);

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
