#pragma once
// What a won level pays and how its score is worked out: gold and experience, the score of each
// hazard cleaned (stain, fly, piece of rubbish) and a time bonus that shrinks by TimePenalty a second
// and never goes below zero.
#include <cstdint>
#include <map>

#include "game/tables/RefBase.h"

namespace scour {

class RefReward : public RefBase {
  public:
    static constexpr std::string_view className = "RefReward";

    std::string GetFirstKeyName() const override { return "Level"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record of that level; null (with an error line) when there is none.
    static const RefReward* GetRef(int32_t level);

    int32_t Level = 0;
    int32_t Gold = 0;
    int32_t Exp = 0;
    int32_t HazardScore = 0;
    int32_t TimeBonus = 0;
    int32_t TimePenalty = 0;

    // Every reward record by Level.
    static inline engine::RuntimeLocal<std::map<int32_t, RefReward>> cacheMap;  // kept with the runtime
};

}  // namespace scour
