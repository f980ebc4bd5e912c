#pragma once
// Frame time of the runtime. Scaled time stops with a time scale of 0; unscaled time never does.
#include <cstdint>

#include "engine/base/RuntimeContext.h"

namespace engine {

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double seconds = 0;
    double unscaledSeconds = 0;
    int64_t frames = 0;
    double fixedSpan = 0;
};

class Time {
  public:
    static float DeltaTime() { return S().delta; }
    static float UnscaledDeltaTime() { return S().unscaledDelta; }
    static float TimeScale() { return S().scale; }
    static void SetTimeScale(float s) { S().scale = s < 0 ? 0 : s; }
    // Seconds of scaled game time since start (the frame's time).
    static float Seconds() { return static_cast<float>(S().seconds); }
    static double SecondsPrecise() { return S().seconds; }
    static float UnscaledSeconds() { return static_cast<float>(S().unscaledSeconds); }
    // Frames begun since start: 0 before the first frame, 1 during the first.
    static int64_t FrameCount() { return S().frames; }
    static constexpr float FIXED_DELTA = 0.02f;
    // During a fixed step: the game time from the end of the previous fixed step to the end of this
    // frame; the step covers the first FIXED_DELTA of it (frames and steps do not line up: at 60 frames a
    // second one frame in six has no step). What code moved this frame, it moved over all of that time.
    static double FixedStepSpan() { return S().fixedSpan; }

    // Called by the frame loop at the start of every frame.
    static void BeginFrame(float unscaledDeltaSeconds);
    // Called by the frame loop before each fixed step.
    static void BeginFixedStep(double span) { S().fixedSpan = span; }

  private:
    static TimeState& S() { return *Ctx().time; }
};

}  // namespace engine
