#pragma once
// What every platform with a mouse and a touch screen shares: which device drives the primary pointer
// (engine::Input), and the lost/regained attention that reaches the game as a pause.
//
// - The left mouse button or the first finger down takes the pointer. While a finger holds it, the mouse
//   and every other finger are ignored; while the mouse button is held, fingers are ignored. Moves of
//   the mouse count while no finger holds the pointer (hovering).
// - Positions are in the screen's pixels with y up, as engine::Input takes them.
#include <cstdint>
#include <optional>

#include "engine/math/Math.h"

namespace engine {

class PrimaryPointer {
  public:
    void MouseDown(Vec2 p);
    void MouseMove(Vec2 p);
    void MouseUp(Vec2 p);
    void FingerDown(int64_t finger, Vec2 p);
    void FingerMove(int64_t finger, Vec2 p);
    // A lifted or cancelled finger.
    void FingerUp(int64_t finger, Vec2 p);

    bool FingerHolds() const { return finger.has_value(); }

  private:
    bool mouseHeld = false;
    std::optional<int64_t> finger;  // the finger that drives the pointer while it is down
};

// Lost and regained attention (a window's focus, a page hidden), told once per change.
class PauseLatch {
  public:
    // False when nothing changed.
    bool Set(bool paused);
    // Once per change since the last call; lost and regained between two calls cancel out.
    std::optional<bool> Take();

  private:
    bool paused = false;
    std::optional<bool> change;
};

}  // namespace engine
