#pragma once
// Short vibration pulses (a finished job, a win). Each pulse is a trace line {"event": "vibrate", "ms": N};
// the platform that has a motor installs it (the browser: navigator.vibrate where it exists), the
// others only trace. While switched off (the player's setting), a pulse is nothing at all.
#include <functional>

namespace engine {

class Haptics {
  public:
    static void Pulse(int milliseconds);
    // What makes the pulses (empty: none); the platform's for the runtime's life.
    static void SetMotor(std::function<void(int)> motor);
    static void SetEnabled(bool on);
    static bool Enabled();
};

}  // namespace engine
