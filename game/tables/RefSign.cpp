/*
 * Fills a sign-in record from a table row and hands out pointers into the shared map, which stay
 * good while that entry remains in it.
 */
#include "game/tables/RefSign.h"

namespace scour {

void RefSign::LoadByLine(const RowMap& _value, int32_t _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<scour::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

const RefSign* RefSign::GetRef(int32_t day) {
    auto it = cacheMap->find(day);
    if (it != cacheMap->end()) return &it->second;
    engine::Log::Error(fmt::format("error RefSign key:{}", day));
    return nullptr;
}

}  // namespace scour
