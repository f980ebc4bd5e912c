#pragma once
// The primary pointer (mouse or first touch): pressed, held and released this frame, and its
// position in pixels with y up and the origin at the bottom left of the screen.
#include "engine/math/Math.h"

namespace engine {

class Input {
  public:
    static bool GetMouseButtonDown(int button) { return button == 0 && pressedThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && releasedThisFrame; }
    static Vec2 MousePosition() { return position; }

    // Fed by the backend at the start of every frame.
    static void BeginFrame() { pressedThisFrame = releasedThisFrame = false; }
    static void PointerDown(Vec2 p) {
        position = p;
        if (!held) pressedThisFrame = true;
        held = true;
    }
    static void PointerMove(Vec2 p) { position = p; }
    static void PointerUp(Vec2 p) {
        position = p;
        if (held) releasedThisFrame = true;
        held = false;
    }

  private:
    static inline bool pressedThisFrame = false;
    static inline bool releasedThisFrame = false;
    static inline bool held = false;
    static inline Vec2 position{0.0f};
};

}  // namespace engine
