#pragma once
// The primary pointer (mouse or first touch): pressed, held and released this frame, and its
// position in pixels with y up and the origin at the bottom left of the screen.
#include "engine/base/RuntimeContext.h"
#include "engine/math/Math.h"

namespace engine {

struct PointerState {
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
    Vec2 position{0.0f};
};

class Input {
  public:
    static bool GetMouseButtonDown(int button) { return button == 0 && S().pressedThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && S().held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && S().releasedThisFrame; }
    static Vec2 MousePosition() { return S().position; }

    // Fed by the backend at the start of every frame.
    static void BeginFrame() { S().pressedThisFrame = S().releasedThisFrame = false; }
    static void PointerDown(Vec2 p) {
        PointerState& s = S();
        s.position = p;
        if (!s.held) s.pressedThisFrame = true;
        s.held = true;
    }
    static void PointerMove(Vec2 p) { S().position = p; }
    static void PointerUp(Vec2 p) {
        PointerState& s = S();
        s.position = p;
        if (s.held) s.releasedThisFrame = true;
        s.held = false;
    }

  private:
    static PointerState& S() { return *Ctx().pointer; }
};

}  // namespace engine
