#pragma once
// What the frame loop needs from a platform: input for the frame, the frame's time, a picture, and
// whether the application went to the background or came back.
#include <optional>

namespace engine {

class Backend {
  public:
    virtual ~Backend() = default;
    // Reads this frame's input. False when the backend wants the run to end (window closed, script quit).
    virtual bool Poll() = 0;
    // Unscaled seconds this frame stands for.
    virtual float FrameDelta() = 0;
    virtual void Render() {}
    // Once per change since the last call: true when the application lost the player's attention (the
    // window lost focus, the phone went to another app), false when it came back; nothing otherwise.
    virtual std::optional<bool> TakePauseChange() { return std::nullopt; }
};

}  // namespace engine
