#pragma once
// One frame, in order: poll the backend -> Update of every active component -> routines whose wait is
// over -> fixed physics steps (0.02 s each, as many as the scaled time needs) -> tweens on unscaled time
// -> end-of-frame destruction -> render.
#include <functional>

namespace engine {

class Backend;

class FrameLoop {
  public:
    enum class Phase { FixedStep, Tweens, Render };
    // Subsystems (physics, tweens, the renderer) hook themselves in when they start.
    static void AddHook(Phase phase, std::function<void()> hook);
    // Runs one frame. False when the backend asked to stop (the frame is then not run).
    static bool RunFrame(Backend& backend);
    // The frame without a backend, with a given delta (tests step the world with it).
    static void Step(float unscaledDelta);
};

}  // namespace engine
