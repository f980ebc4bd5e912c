#include "game/tables/RefDataMgr.h"

#include "game/tables/RefShop.h"

namespace scour {

void RefDataMgr::InitBasic() {
    LoadGeneric<int32_t, RefShop>(RefShop::cacheMap);
}

}  // namespace scour
