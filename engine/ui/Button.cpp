#include "engine/ui/Button.h"

#include "engine/base/StateSlots.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
RuntimeLocal<Button::ClickObserver> clickObserver;
}  // namespace

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::At(GetGameObject()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A copy: the observer may replace itself.
    if (ClickObserver observer = *clickObserver) observer(*this);
    onClick.Invoke();
    return true;
}

Button::ClickObserver Button::SetClickObserver(ClickObserver observer) {
    std::swap(observer, *clickObserver);
    return observer;
}

Button* Button::HandlerFor(GameObject& go) {
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (Button* b : t->GetGameObject().GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace engine
