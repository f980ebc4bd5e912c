#pragma once
// A clickable UI element. A click is a press and a release of the pointer over the same button: the
// event system sends it to the button found on the front-most graphic under the pointer or on the
// nearest object above that graphic. So a button needs a raycast-target graphic (an Image) on its
// object or below it. A button that is disabled, not interactable, or under a canvas group that is
// not interactable takes no clicks.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/ClickEvent.h"

namespace engine {

void RegisterEngineComponents();

class Button : public Component {
  public:
    ClickEvent onClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable here and in every canvas group above, and taking part (active and enabled).
    bool IsInteractable() const;

    // What a click does: the listeners run when IsInteractable(); false otherwise.
    bool Click();

    // The button that handles a pointer on `go`: the first enabled one on it or above it; null if none.
    static Button* HandlerFor(GameObject& go);

    // One observer of every click that runs a button's listeners (a click sound), told before them;
    // an empty one is none. Gives back the one before. Kept with the runtime.
    using ClickObserver = std::function<void(Button&)>;
    static ClickObserver SetClickObserver(ClickObserver observer);

  private:
    friend void RegisterEngineComponents();
    bool interactable = true;
};

}  // namespace engine
