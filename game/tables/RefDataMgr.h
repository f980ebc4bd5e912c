#pragma once
// This game's table registry: which design tables load, and when.
#include "engine/routine/Routine.h"
#include "game/tables/BaseRefDataMgr.h"

namespace scour {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    // The startup load: the shop, sign-in and task tables (assets "refdata/shop", "refdata/sign" and
    // "refdata/task", keyed by ItemId, Day and TaskId), in that order.
    void InitBasic();
    // Runs the registry's loading routines one after another on CoDelegator. The list is empty in
    // this build, so the routine only logs its start and end and finishes in the frame it starts.
    engine::Routine Init();
};

}  // namespace scour
