#include "game/tables/RefReward.h"

namespace scour {

void RefReward::LoadByLine(const RowMap& _value, int32_t _line) {
    RefBase::LoadByLine(_value, _line);
    Level = GetInt("Level");
    Gold = GetInt("Gold");
    Exp = GetInt("Exp");
    HazardScore = GetInt("HazardScore");
    TimeBonus = GetInt("TimeBonus");
    TimePenalty = GetInt("TimePenalty");
}

const RefReward* RefReward::GetRef(int32_t level) {
    auto it = cacheMap->find(level);
    if (it != cacheMap->end()) return &it->second;
    engine::Log::Error(fmt::format("error RefReward key:{}", level));
    return nullptr;
}

}  // namespace scour
