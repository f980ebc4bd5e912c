#pragma once
// This game's table registry: which design tables load, and when.
#include "engine/routine/Routine.h"
#include "game/tables/BaseRefDataMgr.h"

namespace scour {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    // The startup load: the shop table only (asset "refdata/shop", keyed by ItemId). The sign-in and
    // task maps stay empty; their features cope with that.
    void InitBasic();
    // Runs the registry's loading routines one after another on CoDelegator. The list is empty in
    // this build, so the routine only logs its start and end and finishes in the frame it starts.
    engine::Routine Init();
};

}  // namespace scour
