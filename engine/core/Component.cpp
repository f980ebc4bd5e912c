/*
 * Passes a component's requests on to its object, the world and the routine scheduler. The
 * component holds no list of its routines: it starts them under its own Handle(), and stopping by
 * name or stopping all finds them by that handle again.
 */
#include "engine/core/Component.h"

#include "engine/log/Assert.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/object/TypeName.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

GameObject& Component::GetGameObject() const {
    SCOUR_ASSERT(owner, "component used before it was added to a GameObject");
    return *owner;
}

Transform& Component::GetTransform() const {
    return GetGameObject().GetTransform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The flag is already changed when the world hears of it. Off a live object the change is only
    // recorded.
    if (owner && owner->IsLive()) World::Get().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return RoutineScheduler::Get().Start(Handle(), std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
    // Only the id is passed, so the host plays no part here, unlike in stopping by name.
    RoutineScheduler::Get().Stop(handle.id);
}
void Component::StopCoroutine(const Routine& routine) {
    RoutineScheduler::Get().Stop(routine.Id());
}
void Component::StopCoroutine(std::string_view name) {
    RoutineScheduler::Get().StopByName(Handle(), name);
}
void Component::StopAllCoroutines() {
    RoutineScheduler::Get().StopAll(Handle());
}

std::string Component::TypeName() const {
    // An unregistered type still gets a name, taken from its C++ type.
    if (const ComponentType* t = ComponentRegistry::Of(*this)) return t->name;
    return SimpleTypeName(typeid(*this));
}

}  // namespace engine
