#pragma once
// This game's table registry: which design tables load at startup.
#include "engine/routine/Routine.h"
#include "game/tables/BaseRefDataMgr.h"

namespace scour {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    // The startup load: the shop table only (asset "refdata/shop", keyed by ItemId).
    void InitBasic();
};

}  // namespace scour
