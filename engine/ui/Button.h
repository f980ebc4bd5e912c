#pragma once
// A clickable UI element. A click is a press and a release of the pointer over the same button: the
// event system sends it to the button found on the front-most graphic under the pointer or on the
// nearest object above that graphic. So a button needs a raycast-target graphic (an Image) on its
// object or below it. A button that is disabled, not interactable, or under a canvas group that is
// not interactable takes no clicks.
//
// While the pointer holds it (pressed on it and still over it) it looks pressed: drawn smaller about
// its centre by `pressedScale` with its pictures' colours times `pressedTint` (the event system says
// which button is held; the UI's draw data applies the look, nothing moves for the ray cast).
#include <functional>
#include <string>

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

    float PressedScale() const { return pressedScale; }
    float PressedTint() const { return pressedTint; }
    void SetPressedLook(float scale, float tint) {
        pressedScale = scale;
        pressedTint = tint;
    }
    // Mends a pressed look a file set out of range (a scale outside 0.5..1.5, a tint outside 0..1).
    std::string Repair();

    // The button that handles a pointer on `go`: the first enabled one on it or above it; null if none.
    static Button* HandlerFor(GameObject& go);

    // One observer of every click that runs a button's listeners (a click sound), told before them;
    // an empty one is none. Gives back the one before. Kept with the runtime.
    using ClickObserver = std::function<void(Button&)>;
    static ClickObserver SetClickObserver(ClickObserver observer);

  private:
    friend void RegisterEngineComponents();
    bool interactable = true;
    float pressedScale = 0.95f;
    float pressedTint = 0.82f;
};

}  // namespace engine
