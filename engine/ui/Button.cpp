#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::At(GetGameObject()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

Button* Button::HandlerFor(GameObject& go) {
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (Button* b : t->GetGameObject().GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace engine
