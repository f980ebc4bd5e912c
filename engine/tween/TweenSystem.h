#pragma once
// Steps the running tweens once a frame, in the Tweens phase, on unscaled time: a tween keeps going
// while the game's time scale is 0 (a pause window still opens).
//
// - A tween of D seconds sets its end value exactly, and runs its completion callback, in the step in
//   which D seconds have passed since it started; a tween of 0 seconds ends in the next step. So a
//   callback set right after starting it is never missed.
// - One tween per target and property: starting a second tween of the same property of the same
//   target kills the first (no callback) and the new one starts from wherever the first had got to.
//   Tweens of other properties of the same target run side by side.
// - A tween whose target is destroyed ends silently: it sets nothing more and runs no callback.
// - A tween started inside a completion callback takes its first step in the next frame.
// - A failure inside a completion callback is logged as an error line and the other tweens go on.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

enum class TweenProperty { LocalPosition, LocalScale, Alpha };

class TweenSystem : public Subsystem {
  public:
    TweenSystem();

    // The running engine's tweens; null when none runs.
    static TweenSystem* Current();

    // Tweens `property` of `target` (a Transform for the position and scale, a CanvasGroup for the
    // alpha, whose value is the x of from and to) from `from` to `to`.
    TweenHandle Start(Object& target, TweenProperty property, const Vec3& from, const Vec3& to,
                      float seconds);

    bool IsActive(uint64_t id) const;
    void SetOnComplete(uint64_t id, std::function<void()> callback);
    void SetEase(uint64_t id, Ease ease);
    void Kill(uint64_t id, bool complete);
    // Kills every tween of `target`; returns how many.
    int KillAll(const Object& target, bool complete);
    size_t RunningCount() const;

    void Startup() override;
    void Shutdown() override;
    void Step(FramePhase phase, float unscaledDelta) override;

  private:
    struct Running {
        uint64_t id = 0;
        Ref<Object> target;
        TweenProperty property = TweenProperty::LocalPosition;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        float duration = 0;
        double elapsed = 0;
        Ease ease = Easing::DEFAULT;
        std::function<void()> onComplete;
        bool ended = false;
    };
    Running* Find(uint64_t id);
    const Running* Find(uint64_t id) const;
    static void Apply(Running& r, float fraction);
    void Finish(size_t index, bool runCallback);
    void Compact();

    std::vector<Running> tweens;
    uint64_t nextId = 1;
    int stepping = 0;
};

}  // namespace engine
