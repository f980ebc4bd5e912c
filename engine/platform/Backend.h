#pragma once
// What the frame loop needs from a platform: input for the frame, the frame's time, a picture, and
// whether the application went to the background or came back.
#include <functional>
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

    // Another source of the frame's pointer events (the built-in player), asked in Poll after the
    // device's and the script's events, through the same Input calls. Returning false ends the run.
    void SetPointerDriver(std::function<bool()> driver) { pointerDriver = std::move(driver); }

  protected:
    bool DrivePointer() { return !pointerDriver || pointerDriver(); }

  private:
    std::function<bool()> pointerDriver;
};

}  // namespace engine
