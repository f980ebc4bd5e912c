#pragma once
// Turns the primary pointer into button clicks and event-trigger events (see EventTrigger), and
// answers the UI ray cast.
//
// It keeps its own lists of the canvases and graphics that take part (active and enabled), told by
// the world as they come and go, so neither a hit test nor a frame scans the scene. It runs after the
// components' Update: a press over a button, then a release over the same button, clicks it; a
// release anywhere else clicks nothing. Only the front-most graphic under the pointer counts: a
// panel in front of a button keeps the button from being pressed.
//
// The event triggers are followed only while some enabled one exists: without any, a frame costs no
// ray cast and no allocation.
//
// Front-most means: the canvas order (see Canvas), then the hierarchy inside it (later in front,
// children in front of their parent).
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class EventSystem : public Subsystem {
  public:
    EventSystem();

    // The running engine's event system; null when none runs.
    static EventSystem* Current();

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the canvas it sorts with
    };
    // Every raycast-target graphic whose rectangle holds the screen point (pixels, y up), front-most
    // first; graphics under a canvas group that does not block ray casts are passed through.
    std::vector<RaycastResult> RaycastAll(const Vec2& screenPoint) const;
    bool IsPointerOverUI(const Vec2& screenPoint) const { return !RaycastAll(screenPoint).empty(); }

    // The canvases that take part, back to front (the order a renderer draws them in).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // The graphics that take part, in no particular order.
    const std::vector<Graphic*>& Graphics() const { return graphics; }
    // The button pressed and not yet released; null when none.
    Button* PressedButton() const { return pressed.Get(); }
    // The pressed button while the pointer is still over it (it looks pressed); null otherwise.
    Button* HeldButton() const { return held ? pressed.Get() : nullptr; }

    // The centre, in screen pixels, of the first active UI element (an object with a RectTransform
    // under a canvas, in creation order) named `name` or whose path ends with it ("Win_Main/BtnStart").
    static std::optional<Vec2> LocateElement(std::string_view name);

    void Startup() override;
    void Shutdown() override;
    void Step(FramePhase phase, float delta) override;
    void OnComponentEvent(Component& component, ComponentEvent event) override;

  private:
    void StepTriggers(const Vec2& at, bool down, bool up);
    void UpdateHover(GameObject* hit, const PointerEventData& data);
    void ForgetTriggerState();

    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    std::vector<EventTrigger*> eventTriggers;
    Ref<Button> pressed;
    bool held = false;  // the pointer is over `pressed`

    // The event triggers' side of the pointer.
    Ref<GameObject> hovered;                  // the object of the front-most graphic under the pointer
    std::vector<Ref<GameObject>> hoverChain;  // it and its parents, deepest first
    Ref<GameObject> pressedTarget;            // the object that took the press, while held
    bool dragging = false;
    Vec2 pressPosition{0.0f};
    Vec2 lastPosition{0.0f};
};

}  // namespace engine
