#include "game/ui/MaskItemView.h"

#include "engine/core/Transform.h"

namespace scour {

void MaskItemView::SetData(engine::Transform& winTR) {
    engine::GameObject* go = itemGO.Get();
    if (!go) return;  // the mask object went with a scene; the pool skips it from now on
    go->SetLayer(winTR.GetGameObject().Layer());
    go->SetName("Mask");
    engine::Transform& tr = go->GetTransform();
    tr.SetParent(winTR.Parent(), false);
    // From the end, so that taking the mask out of its old place never shifts the window's index.
    tr.SetAsLastSibling();
    const int i = winTR.GetSiblingIndex();
    tr.SetSiblingIndex(i);
    winTR.SetSiblingIndex(i + 1);
    state = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    state = UIMaskState::None;
    if (engine::GameObject* go = itemGO.Get()) go->SetActive(false);
}

}  // namespace scour
