#pragma once
// A pooled mask object that WindowMgr lends to a window: placed directly behind the window in its
// layer canvas, so it covers every window below.
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "game/ui/UIMaskState.h"

namespace scour {

class MaskItemView {
  public:
    explicit MaskItemView(engine::GameObject* _itemGO) : itemGO(_itemGO) {}

    engine::GameObject* ItemGO() const { return itemGO.Get(); }
    UIMaskState State() const { return state; }

    // Behind the window: same layer and parent, at the window's sibling index with the window after it.
    void SetData(engine::Transform& winTR);
    // Back to the pool, hidden where it was last used.
    void ClearData();

  private:
    engine::Ref<engine::GameObject> itemGO;
    UIMaskState state = UIMaskState::None;
};

}  // namespace scour
