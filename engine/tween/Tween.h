#pragma once
// Starting tweens (see TweenSystem for how they run):
//
//   Tween::LocalMove(transform, openPos, 0.3f).OnComplete([this] { OnOpen(); });
//   Tween::Scale(transform, 1.0f, 0.3f);           // the uniform scale, from the current scale
//   Tween::Fade(canvasGroup, 0.0f, 0.3f);          // the group's alpha
//
// Each starts from the target's current value, takes `seconds` of unscaled time, uses
// Easing::DEFAULT unless SetEase says otherwise, and replaces a running tween of the same property of
// the same target.
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Object;
class Transform;

class Tween {
  public:
    static TweenHandle LocalMove(Transform& target, const Vec3& to, float seconds);
    static TweenHandle Scale(Transform& target, float to, float seconds);
    static TweenHandle Scale(Transform& target, const Vec3& to, float seconds);
    static TweenHandle Fade(CanvasGroup& target, float to, float seconds);
    // Kills every tween of the target (a transform or a canvas group); returns how many.
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace engine
