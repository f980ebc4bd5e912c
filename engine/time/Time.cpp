#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDeltaSeconds) {
    ++frames;
    unscaledDelta = unscaledDeltaSeconds;
    delta = unscaledDeltaSeconds * scale;
    seconds += delta;
    unscaledSeconds += unscaledDelta;
}

}  // namespace engine
