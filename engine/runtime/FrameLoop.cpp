/*
 * Static entry points that hand a frame to the current runtime and keep no state of their own.
 */
#include "engine/runtime/FrameLoop.h"

#include "engine/runtime/Runtime.h"

namespace engine {

void FrameLoop::Step(float unscaledDelta) {
    Runtime::Current().Step(unscaledDelta);
}

bool FrameLoop::RunFrame(Backend& backend) {
    Runtime& r = Runtime::Current();
    Backend* before = r.GetBackend();
    r.SetBackend(&backend);
    const bool more = r.RunFrame();
    // Puts back whatever was set before, null included, also when more is false.
    r.SetBackend(before);
    return more;
}

}  // namespace engine
