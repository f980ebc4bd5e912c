/*
 * Passes static calls on to the single component, which Instance finds or creates on demand, so
 * even a stop call can bring it into being.
 */
#include "game/core/CoDelegator.h"

namespace scour {

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine) {
    return Instance().StartCoroutine(std::move(routine));
}
void CoDelegator::StopCoroutineEx(const engine::Routine& routine) {
    Instance().StopCoroutine(routine);
}
void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) {
    Instance().StopCoroutine(handle);
}
void CoDelegator::StopCoroutineEx(std::string_view name) {
    Instance().StopCoroutine(name);
}

}  // namespace scour
