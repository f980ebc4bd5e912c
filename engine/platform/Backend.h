#pragma once
// What the frame loop needs from a platform: input for the frame, the frame's time, a picture.

namespace engine {

class Backend {
  public:
    virtual ~Backend() = default;
    // Reads this frame's input. False when the backend wants the run to end (window closed, script quit).
    virtual bool Poll() = 0;
    // Unscaled seconds this frame stands for.
    virtual float FrameDelta() = 0;
    virtual void Render() {}
};

}  // namespace engine
