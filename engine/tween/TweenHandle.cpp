/*
 * Forwards each handle call by id to the current TweenSystem, looked up anew every time; with id 0
 * or no system the call does nothing.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

bool TweenHandle::IsActive() const {
    const TweenSystem* s = TweenSystem::Current();
    return id && s && s->IsActive(id);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenSystem* s = TweenSystem::Current(); id && s) s->SetOnComplete(id, std::move(callback));
    // Returned even when nothing was set, so chaining works on ended tweens.
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSystem* s = TweenSystem::Current(); id && s) s->SetEase(id, ease);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Current(); id && s) s->Kill(id, complete);
}

}  // namespace engine
