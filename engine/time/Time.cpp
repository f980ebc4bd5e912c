/*
 * Starts a frame by counting it, then advances the scaled and unscaled clocks by its delta.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDeltaSeconds) {
    TimeState& s = S();
    ++s.frames;
    s.unscaledDelta = unscaledDeltaSeconds;
    s.delta = unscaledDeltaSeconds * s.scale;
    s.seconds += s.delta;
    s.unscaledSeconds += s.unscaledDelta;
}

}  // namespace engine
