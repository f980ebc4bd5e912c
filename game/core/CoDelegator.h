#pragma once
// Hosts the routines of code that is not a component itself. Lives on the startup object, so its
// routines survive scene loads.
#include <string_view>

#include "engine/routine/Routine.h"
#include "game/core/SingletonBehaviour.h"

namespace scour {

class CoDelegator : public SingletonBehaviour<CoDelegator> {
  public:
    static engine::RoutineHandle Coroutine(engine::Routine routine);
    static void StopCoroutineEx(const engine::Routine& routine);
    static void StopCoroutineEx(engine::RoutineHandle handle);
    // Stops the routines of that coroutine function's name.
    static void StopCoroutineEx(std::string_view name);
};

}  // namespace scour
