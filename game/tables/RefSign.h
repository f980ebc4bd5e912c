#pragma once
// One day of the daily sign-in and its reward.
#include <cstdint>
#include <map>

#include "game/tables/RewardType.h"
#include "game/tables/RefBase.h"

namespace scour {

class RefSign : public RefBase {
  public:
    static constexpr std::string_view className = "RefSign";

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record of that day; null (with an error line) when there is none.
    static const RefSign* GetRef(int32_t day);

    int32_t Day = 0;
    scour::RewardType RewardType = scour::RewardType::Coin;
    int32_t RewardNum = 0;

    // Every sign-in record by Day.
    static inline engine::RuntimeLocal<std::map<int32_t, RefSign>> cacheMap;  // kept with the runtime
};

}  // namespace scour
