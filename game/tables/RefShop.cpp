/*
 * Fills a shop record from a table row and looks records up with find rather than operator[], so
 * an unknown id never adds an empty record to cacheMap.
 */
#include "game/tables/RefShop.h"

namespace scour {

void RefShop::LoadByLine(const RowMap& _value, int32_t _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<scour::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}

const RefShop* RefShop::GetRef(int32_t itemID) {
    auto it = cacheMap->find(itemID);
    if (it != cacheMap->end()) return &it->second;
    engine::Log::Error(fmt::format("error RefShop key:{}", itemID));
    return nullptr;
}

}  // namespace scour
