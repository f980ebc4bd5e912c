/*
 * Gates pulses by a switch that starts on, then hands them to the installed motor, if there is
 * one.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/log/Trace.h"

namespace engine {

namespace {

std::function<void(int)>& Motor() {
    static std::function<void(int)> motor;
    return motor;
}

bool& On() {
    static bool on = true;
    return on;
}

}  // namespace

void Haptics::Pulse(int milliseconds) {
    if (!On()) return;
    // Clamped before the trace so that trace and motor get the same length: 0 becomes 1, 5000
    // becomes 1000.
    const int ms = std::clamp(milliseconds, 1, 1000);
    if (Trace::Enabled()) Trace::Write("vibrate", {{"ms", ms}});
    if (Motor()) Motor()(ms);
}

void Haptics::SetEnabled(bool on) {
    On() = on;
}

bool Haptics::Enabled() {
    return On();
}

void Haptics::SetMotor(std::function<void(int)> motor) {
    Motor() = std::move(motor);
}

}  // namespace engine
