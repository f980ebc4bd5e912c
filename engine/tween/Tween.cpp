/*
 * Turns the typed tween calls into TweenSystem::Start calls, with the target's current value as
 * the start value. With no current system, starting gives an empty handle and killing returns 0.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"
#include "engine/log/Assert.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

static TweenSystem* System() {
    TweenSystem* s = TweenSystem::Current();
    SCOUR_ASSERT(s, "no tween system runs: the Runtime adds one; tweens cannot start while it shuts down");
    return s;
}

TweenHandle Tween::LocalMove(Transform& target, const Vec3& to, float seconds) {
    TweenSystem* s = System();
    return s ? s->Start(target, TweenProperty::LocalPosition, target.LocalPosition(), to, seconds)
             : TweenHandle();
}

TweenHandle Tween::Scale(Transform& target, float to, float seconds) {
    return Scale(target, Vec3(to), seconds);
}

TweenHandle Tween::Scale(Transform& target, const Vec3& to, float seconds) {
    TweenSystem* s = System();
    return s ? s->Start(target, TweenProperty::LocalScale, target.LocalScale(), to, seconds) : TweenHandle();
}

TweenHandle Tween::Fade(CanvasGroup& target, float to, float seconds) {
    TweenSystem* s = System();
    // Alpha is one number, so it travels in a Vec3 and Apply reads back only x.
    return s ? s->Start(target, TweenProperty::Alpha, Vec3(target.Alpha()), Vec3(to), seconds)
             : TweenHandle();
}

int Tween::Kill(const Object& target, bool complete) {
    // Asks Current() directly, not System(): a kill with no system running is a plain no-op, not
    // an assertion.
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll(target, complete) : 0;
}

}  // namespace engine
