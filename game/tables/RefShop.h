#pragma once
// One shop item: how it unlocks and what its unlock text says.
#include <cstdint>
#include <map>
#include <string>

#include "game/tables/UnLockType.h"
#include "game/tables/RefBase.h"

namespace scour {

class RefShop : public RefBase {
  public:
    static constexpr std::string_view className = "RefShop";

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record with that item id; null (with an error line) when there is none.
    static const RefShop* GetRef(int32_t itemID);

    int32_t ItemId = 0;
    scour::UnLockType UnLockType = scour::UnLockType::None;
    int32_t Param = 0;  // Gold: the price; Task: the task id
    std::string Desc;   // "{0}" stands for Param (Gold) or the task's Condition (Task)

    // Every shop record by ItemId, filled at startup.
    static inline engine::RuntimeLocal<std::map<int32_t, RefShop>> cacheMap;  // kept with the runtime
};

}  // namespace scour
