#pragma once
// The shop: one entry per shop item, cloned from the hidden template "Panel/items/item" under
// "Panel/items" and reused by index, laid out in rows of three; "btnClose" closes the window. The list
// is drawn again on opening, when the item in use changes and when an item is unlocked.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "game/bus/MsgRegistration.h"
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

    void InitCtrl() override;
    void OnPreOpen() override { RefreshList(); }
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshList();
    void OnUseItemChange(const Payload& objs);
    void OnUnLockItem(const Payload& objs);
    void OnCloseClick();

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour
