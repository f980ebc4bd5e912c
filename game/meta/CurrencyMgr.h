#pragma once
// The player's gold, kept in the preference store under "Gold". Every change is announced as
// GoldChange [new - old, new balance]. The stored balance is read on first use, so a change made
// before Init never overwrites the saved gold; Init reads it again.
#include <cstdint>

#include "game/core/Singleton.h"

namespace scour {

class CurrencyMgr : public Singleton<CurrencyMgr> {
  public:
    static constexpr const char* GOLD = "Gold";

    void Init();
    void Clear() {}

    int32_t Gold();
    // No bound of its own: the balance may be set below zero. Rewards are added to it with
    // engine::AddSaturated, so a sum past the largest int stops there instead of wrapping.
    void SetGold(int32_t value);

  private:
    friend class Singleton<CurrencyMgr>;
    CurrencyMgr() = default;
    void Load();

    int32_t m_gold = 0;
    bool loaded = false;
};

}  // namespace scour
