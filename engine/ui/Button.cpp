/*
 * Decides whether a button takes a click, runs its listeners, and finds the button for an object
 * by walking up its parents. An accepted click reaches the runtime's single observer first, then
 * the listeners.
 */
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
    // After the swap the parameter holds the previous observer.
    std::swap(observer, *clickObserver);
    return observer;
}

std::string Button::Repair() {
    std::string why;
    // Negating the range test makes NaN fail it too.
    if (!(pressedScale >= 0.5f && pressedScale <= 1.5f)) {
        why = "pressedScale must be 0.5..1.5";
        pressedScale = 0.95f;
    }
    if (!(pressedTint >= 0.0f && pressedTint <= 1.0f)) {
        why += std::string(why.empty() ? "" : "; ") + "pressedTint must be 0..1";
        pressedTint = 0.82f;
    }
    return why;
}

Button* Button::HandlerFor(GameObject& go) {
    // Disabled buttons are passed over, but a non-interactable one is still returned and so hides
    // any button above it.
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (Button* b : t->GetGameObject().GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace engine
