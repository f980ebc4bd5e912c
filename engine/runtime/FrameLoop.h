#pragma once
// The frame, as game code and tests call it: the current runtime walking its phases (Runtime.h has
// the order).
namespace engine {

class Backend;

class FrameLoop {
  public:
    // Runs one frame with the backend. False when the backend asked to stop (the frame is then not run).
    static bool RunFrame(Backend& backend);
    // The frame without a backend, with a given delta (tests step the world with it).
    static void Step(float unscaledDelta);
};

}  // namespace engine
