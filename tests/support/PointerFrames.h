#pragma once
// Pointer input one frame at a time, for tests of the UI's event handling: each call begins an input
// frame, gives the pointer's event at `p` (pixels, y up) and runs one frame of 1/60 s.
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/runtime/FrameLoop.h"

namespace testing_support {

constexpr float POINTER_FRAME = 1.0f / 60;

inline void Down(engine::Vec2 p) {
    engine::Input::BeginFrame();
    engine::Input::PointerDown(p);
    engine::FrameLoop::Step(POINTER_FRAME);
}
inline void Move(engine::Vec2 p) {
    engine::Input::BeginFrame();
    engine::Input::PointerMove(p);
    engine::FrameLoop::Step(POINTER_FRAME);
}
inline void Up(engine::Vec2 p) {
    engine::Input::BeginFrame();
    engine::Input::PointerUp(p);
    engine::FrameLoop::Step(POINTER_FRAME);
}
// Down, then up at the same place on the next frame.
inline void Tap(engine::Vec2 p) {
    Down(p);
    Up(p);
}

}  // namespace testing_support
