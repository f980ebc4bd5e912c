#pragma once
// Frame time of the runtime. Scaled time stops with a time scale of 0; unscaled time never does.
#include <cstdint>

namespace engine {

class Time {
  public:
    static float DeltaTime() { return delta; }
    static float UnscaledDeltaTime() { return unscaledDelta; }
    static float TimeScale() { return scale; }
    static void SetTimeScale(float s) { scale = s < 0 ? 0 : s; }
    // Seconds of scaled game time since start (the frame's time).
    static float Seconds() { return static_cast<float>(seconds); }
    static double SecondsPrecise() { return seconds; }
    static float UnscaledSeconds() { return static_cast<float>(unscaledSeconds); }
    // Frames begun since start: 0 before the first frame, 1 during the first.
    static int64_t FrameCount() { return frames; }
    static constexpr float FIXED_DELTA = 0.02f;

    // Called by the frame loop at the start of every frame.
    static void BeginFrame(float unscaledDeltaSeconds);

  private:
    static inline float delta = 0;
    static inline float unscaledDelta = 0;
    static inline float scale = 1;
    static inline double seconds = 0;
    static inline double unscaledSeconds = 0;
    static inline int64_t frames = 0;
};

}  // namespace engine
