/*
 * Keeps the tweens in one vector: Start appends an entry, Step advances the entries and sets their
 * eased values through Apply, and Finish ends one and runs its callback. Callbacks may start or
 * kill tweens, so ending an entry only marks it. Compact erases the marked entries once no
 * callback or step is in progress, which keeps the loops' indices valid.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Float frame times add up to a hair under the duration (30 × 1/60 s); such a step still ends it.
static constexpr double END_SLACK = 1e-6;

TweenSystem::TweenSystem() : Subsystem("Tweens", {FramePhase::Tweens}) {}

TweenSystem* TweenSystem::Current() {
    return HasRuntime() ? Ctx().tweens : nullptr;
}

void TweenSystem::Startup() {
    // The first system to start stays current; Shutdown clears the slot only if it holds this one.
    if (!Ctx().tweens) Ctx().tweens = this;
}

void TweenSystem::Shutdown() {
    if (Ctx().tweens == this) Ctx().tweens = nullptr;
    tweens.clear();
}

TweenSystem::Running* TweenSystem::Find(uint64_t id) {
    for (Running& r : tweens)
        if (r.id == id) return r.ended ? nullptr : &r;
    return nullptr;
}

const TweenSystem::Running* TweenSystem::Find(uint64_t id) const {
    return const_cast<TweenSystem*>(this)->Find(id);
}

TweenHandle TweenSystem::Start(Object& target, TweenProperty property, const Vec3& from, const Vec3& to,
                               float seconds) {
    for (Running& r : tweens)
        if (!r.ended && r.property == property && r.target.Handle() == target.Handle()) r.ended = true;
    // During a step or callback, loops further up the stack hold indices into the list, so erasing
    // has to wait.
    if (!stepping) Compact();
    Running r;
    r.id = nextId++;
    r.target = &target;
    r.property = property;
    r.from = from;
    r.to = to;
    r.duration = seconds > 0 ? seconds : 0;  // also NaN
    tweens.push_back(std::move(r));
    return TweenHandle(tweens.back().id);
}

bool TweenSystem::IsActive(uint64_t id) const {
    const Running* r = Find(id);
    // An entry stays in the list until the next Step after its target dies, so the target is
    // checked too.
    return r && r->target;
}

void TweenSystem::SetOnComplete(uint64_t id, std::function<void()> callback) {
    if (Running* r = Find(id)) r->onComplete = std::move(callback);
}

void TweenSystem::SetEase(uint64_t id, Ease ease) {
    if (Running* r = Find(id)) r->ease = ease;
}

void TweenSystem::Apply(Running& r, float fraction) {
    Object* o = r.target.Get();
    if (!o) return;
    const Vec3 v = fraction >= 1.0f ? r.to : r.from + (r.to - r.from) * fraction;
    // The property alone picks the cast, so Start must have been given the matching target type.
    switch (r.property) {
        case TweenProperty::LocalPosition:
            static_cast<Transform*>(o)->SetLocalPosition(v);
            break;
        case TweenProperty::LocalScale:
            static_cast<Transform*>(o)->SetLocalScale(v);
            break;
        case TweenProperty::Alpha:
            static_cast<CanvasGroup*>(o)->SetAlpha(v.x);
            break;
    }
}

// Ends tweens[index]; with runCallback it takes its end value and its callback runs. The list may
// grow while the callback runs (it may start tweens), so nothing holds on to the entry across it.
void TweenSystem::Finish(size_t index, bool runCallback) {
    std::function<void()> callback;
    {
        Running& r = tweens[index];
        // Marked before the callback runs, so a callback that kills the same target cannot finish
        // this entry twice.
        r.ended = true;
        if (runCallback && r.target) {
            Apply(r, 1.0f);
            // Moved out of the entry: a tween started by the callback can reallocate the vector,
            // which would destroy the function while it runs.
            callback = std::move(r.onComplete);
        }
        r.onComplete = nullptr;
    }
    if (!callback) return;
    ++stepping;  // keep entries in place while it runs
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween.OnComplete: ") + e.what());
    } catch (...) {
        Log::Error("Tween.OnComplete: unknown failure");
    }
    --stepping;
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i].id != id || tweens[i].ended) continue;
        Finish(i, complete);
        break;
    }
    if (!stepping) Compact();
}

int TweenSystem::KillAll(const Object& target, bool complete) {
    int n = 0;
    // The size is read anew each turn, so a tween that a callback starts on this target is ended
    // and counted too.
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i].ended || tweens[i].target.Handle() != target.Handle()) continue;
        Finish(i, complete);
        ++n;
    }
    if (!stepping) Compact();
    return n;
}

size_t TweenSystem::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const Running& r) { return !r.ended && r.target; }));
}

void TweenSystem::Compact() {
    std::erase_if(tweens, [](const Running& r) { return r.ended; });
}

// With steps of 0.1 s, a 0.3 s OutQuad tween applies fractions of about 0.56 and 0.89, then takes
// its end value in the third step.
void TweenSystem::Step(FramePhase, float unscaledDelta) {
    ++stepping;
    const size_t count = tweens.size();  // those started during this step wait for the next
    for (size_t i = 0; i < count; ++i) {
        Running& r = tweens[i];
        if (r.ended) continue;
        if (!r.target) {  // its target was destroyed
            r.ended = true;
            r.onComplete = nullptr;
            continue;
        }
        r.elapsed += unscaledDelta;
        // Tested before the division below, so a duration of 0 ends here and is not divided by.
        if (r.elapsed + END_SLACK >= r.duration) {
            // The callback may reallocate the list, so r must not be used after this call.
            Finish(i, true);
        } else {
            Apply(r, Easing::Evaluate(r.ease, static_cast<float>(r.elapsed / r.duration)));
        }
    }
    --stepping;
    Compact();
}

}  // namespace engine
