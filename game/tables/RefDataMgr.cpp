/*
 * Fills the cacheMap of five record classes at startup, one table after another, each complete
 * before the next load starts. Init is separate from that: it runs queued routines and does not
 * wait for or repeat the loads of InitBasic.
 */
#include "game/tables/RefDataMgr.h"

#include <vector>

#include "game/core/CoDelegator.h"
#include "game/tables/RefLook.h"
#include "game/tables/RefReward.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSign.h"
#include "game/tables/RefTask.h"

namespace scour {

void RefDataMgr::InitBasic() {
    LoadGeneric<int32_t, RefShop>(*RefShop::cacheMap);
    LoadGeneric<int32_t, RefSign>(*RefSign::cacheMap);
    LoadGeneric<int32_t, RefTask>(*RefTask::cacheMap);
    LoadGeneric<int32_t, RefReward>(*RefReward::cacheMap);
    LoadGeneric<int32_t, RefLook>(*RefLook::cacheMap);
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    std::vector<engine::Routine> routines;  // loads by routine would go here, e.g. Co_LoadGeneric<...>(...)
    for (engine::Routine& routine : routines) {
        // The routine is moved into CoDelegator, and awaiting its handle before the next pass
        // keeps the routines from overlapping.
        engine::RoutineHandle running = CoDelegator::Coroutine(std::move(routine));
        co_await running;
    }
    engine::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace scour
